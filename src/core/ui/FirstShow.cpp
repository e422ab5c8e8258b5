/*
 * Hangs a one-time event filter on the window, which owns it as its parent, so a window that is
 * never shown frees it with the work not run.
 */
#include "core/ui/FirstShow.h"

#include <QEvent>
#include <QWidget>

namespace {

class Once : public QObject {
public:
    Once(QWidget* window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Show) {
            // The filter goes before the work runs, so showing the window again from within the
            // work cannot start it twice.
            watched->removeEventFilter(this);
            const std::function<void()> work = std::move(m_work);
            deleteLater();
            work();
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

}  // namespace

namespace FirstShow {

void run(QWidget* window, std::function<void()> work) { new Once(window, std::move(work)); }

}  // namespace FirstShow
