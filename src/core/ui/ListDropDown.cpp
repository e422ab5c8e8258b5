#include "core/ui/ListDropDown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

namespace ListDropDown {

namespace {
class Dropper : public QObject {
public:
    explicit Dropper(QComboBox* combo) : QObject(combo), m_combo(combo) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason) {
                QPointer<QComboBox> c = m_combo;
                QTimer::singleShot(0, m_combo, [c] {
                    if (c && c->hasFocus() && c->count() > 0 && !(c->view() && c->view()->isVisible()))
                        c->showPopup();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_combo;
};
}  // namespace

void install(QComboBox* combo)
{
    if (!combo->findChild<Dropper*>(QString(), Qt::FindDirectChildrenOnly))
        combo->installEventFilter(new Dropper(combo));
}

}  // namespace ListDropDown
