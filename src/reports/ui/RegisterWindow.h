// The frame of the sales and purchase register windows: the period clamped
// into the open year, the output, the checks on Ok and the run of a
// register's job through the report request. The window keeps the document
// kind of the request that opened it (or last brought it forward).
#pragma once

#include "accounts/ui/RegisterReportWindow.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowRegistry.h"
#include "reports/RegisterLists.h"
#include "reports/RegisterReport.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class RegisterWindow : public RegisterReportWindow, public TakesRequests {
    Q_OBJECT
public:
    // The two forms of the year check on Ok.
    enum class YearCheck {
        Common,    // each date inside the year: "Date is out of financial year"
        DateWise,  // "Out of financial year." for either date outside it
        EachDate,  // the same, the focus on the date outside it
    };
    // How a failed run is told.
    enum class RunBox {
        Printing,           // "Following file is missing." / "(Printing) ..."
        Reporting,          // "Reporting : number : description : source"
        ReportingBySource,  // "Reporting : number : source : description"
    };

    // The frame's captions with this family's defaults ("Out Put", the
    // options with their keys, the dates DTPFrDt and DTPToDt) and its own settings.
    struct Options : Captions {
        Options();
        QString dateFormat = QStringLiteral("dd/MM/yyyy");
        RunBox runBox = RunBox::Printing;
        bool clampOnLeave = true;  // a date left outside the open year becomes its first or last day
    };

    int docKind() const { return m_docId; }
    // An opener bringing the window forward: its kind, when it gives one.
    void takeRequest(const OpenRequest& req) override;
    // A register's choice with the kind and the period filled in.
    template <class Choice>
    Choice kindChoice() const
    {
        Choice c;
        c.docId = docKind();
        c.from = DTPFrDt->date();
        c.to = DTPToDt->date();
        return c;
    }
    // A window of a kind table: its date format and, with the file option,
    // the frame "Out Put", else "Destination".
    static Options tableOptions(const char* dateFormat, bool withFile);
    // A kind table's row of a window: its object name and caption, its
    // options as tableOptions makes them and whether a date left outside the
    // open year becomes its first or last day.
    struct TableWindow {
        const char* name;
        const char* caption;
        const char* dateFormat;
        bool withFile;
        bool clampOnLeave = true;
    };
    // Screen and printer only, under "Destination".
    static Options destinationOptions();
    // A date left outside the open year becomes its first or last day, saying so.
    void clampDate(DateField* field);
    // The year check, then from not after to; false after the message.
    bool checkDates(YearCheck form);

    // The typed name of the selection list looked up: its id into the tag
    // ("0" when no record has that name, after the not-found box, the focus
    // kept), an empty text clears the tag. False when not found.
    bool CmbSelected_Validate();
    // The tag's id; 0 when empty.
    long long selectedTag() const { return m_tag.toLongLong(); }

    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QLabel* lblRpt = nullptr;
    // The "All" / "Selected" frame of windows with one name to choose.
    QGroupBox* fraSelection = nullptr;
    QRadioButton* OptAll = nullptr;
    QRadioButton* OptSelected = nullptr;
    QComboBox* CmbSelected = nullptr;

protected:
    RegisterWindow(AppState& st, const OpenRequest& req, QWidget* parent, const TableWindow& window);
    RegisterWindow(AppState& st, const OpenRequest& req, QWidget* parent, const QString& name, const QString& title,
                   const Options& options);

    // The output, the job's report file, selection and formulas, the run
    // and the report file's path in the label; false when nothing ran or the
    // run failed (after its box).
    bool runJob(const RegisterReport::Job& job);
    // The selection frame: the names with their ids, "All" chosen and the
    // list disabled; find looks a typed name up, notFound says it is none.
    void addSelection(const QString& caption, const RegisterLists::Items& items,
                      std::function<long long(const QString&)> find, const QString& notFound, bool dropApostrophe);
    // The selection frame of the parties ("Parties") or the products
    // ("Products") with their not-found messages; a typed apostrophe is kept.
    void addPartyOrProduct(bool party);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An "All" / "Selected" frame with its list of names (ids as item data),
    // "All" chosen; the list is enabled only while "Selected" is.
    struct NameListNames {
        QString frame, caption, all, selected, list;
    };
    // The window's members that keep the frame's controls.
    struct NameList {
        QGroupBox*& frame;
        QRadioButton*& all;
        QRadioButton*& selected;
        QComboBox*& list;
    };
    void addNameList(const NameListNames& names, const RegisterLists::Items& items, const NameList& c);
    // The typed name of a list looked up through find into tag, as
    // CmbSelected_Validate does; errors shown under errorLabel.
    bool resolveTyped(QComboBox* box, const std::function<long long(const QString&)>& find, const QString& notFound,
                      const QString& errorLabel, QString& tag);
    // On the list losing the focus while enabled: validate, and the focus
    // back to the list when it fails (true then).
    bool leftInvalid(QComboBox* box, QEvent* event, const std::function<bool()>& validate);
    // A value of the opener's request (a menu item's public member).
    virtual void takeArg(const QByteArray& name, const QVariant& value);
    // Each of the request's values through takeArg; a window taking values
    // calls it at the end of its constructor.
    void takeArgs(const QVariantMap& args);

private:
    Options m_options;
    int m_docId = 0;
    QString m_tag;
    std::function<long long(const QString&)> m_find;
    QString m_notFound;
    bool m_dropApostrophe = true;
    bool m_validating = false;
};
