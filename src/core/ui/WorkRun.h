// A window's run of rows in a work table, by the run id the window keeps (0:
// no rows): closing the window deletes them, and a window gone without its
// close event (the program ending) deletes what is left quietly.
#pragma once

#include <QString>

#include <functional>

class WorkRun {
public:
    using Remove = std::function<void(long long runId)>;
    // id is the window's member, declared before this part.
    WorkRun(long long& id, Remove remove);
    ~WorkRun();
    WorkRun(const WorkRun&) = delete;
    WorkRun& operator=(const WorkRun&) = delete;

    // Deletes the rows, a failure in the error box under the label; the id is
    // 0 after either way: rows a failed delete leaves belong to no open run,
    // so closing always goes on.
    void close(const QString& label);
    // Deletes the rows, a failure in the step's box under the label; a failed
    // delete keeps the id, for the window's end to try again quietly. False
    // after the box; true with no rows to delete.
    bool closeStep(const QString& label);
    // closeStep before a new run, with a delete also of run 0 (no run's
    // rows): a work table that cannot be written is found before anything
    // is made.
    bool restartStep(const QString& label);
    // The same, a failure said nowhere.
    void closeQuietly();

private:
    long long& m_id;
    Remove m_remove;
};
