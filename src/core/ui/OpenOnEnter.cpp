#include "core/ui/OpenOnEnter.h"

#include "core/ui/KeyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace OpenOnEnter {

namespace {

class Filter : public QObject {
public:
    Filter(QObject* parent, std::function<void()> open) : QObject(parent), m_open(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_open();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_open;
};

}  // namespace

void install(QWidget* list, std::function<void()> open)
{
    KeyFilter::setEnterReachesControl(list);
    list->installEventFilter(new Filter(list, std::move(open)));
}

}  // namespace OpenOnEnter
