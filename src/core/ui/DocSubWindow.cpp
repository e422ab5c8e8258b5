/*
 * Frames document windows inside a QMdiArea and keeps the closing of a frame and of its content
 * together. open adds the frame, sizes and places it, then bringForward shows it and settles the
 * focus. The frame filters the events of its content: a Close followed by a Hide means the content
 * closed by itself, so the frame closes as well. m_closing and m_selfClosing tell which side
 * began.
 */
#include "core/ui/DocSubWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QStyle>
#include <QThread>
#include <QTimer>

DocSubWindow* DocSubWindow::add(QMdiArea* area, QWidget* w)
{
    auto* sub = new DocSubWindow(area);
    sub->setWidget(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    w->installEventFilter(sub);
    area->addSubWindow(sub);
    return sub;
}

DocSubWindow* DocSubWindow::open(QMdiArea* area, QWidget* w)
{
    const QSize want = (w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint()).expandedTo(w->minimumSizeHint());
    DocSubWindow* sub = add(area, w);
    const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    sub->resize((want + QSize(2 * frame, title + 2 * frame)).boundedTo(area->viewport()->size()));
    const int step = title + frame;
    // add has already put this frame in the list, hence the minus one: the third window gets n = 2
    // and is offered (2 * step, 2 * step), the ninth starts again at the corner.
    const int n = static_cast<int>(area->subWindowList().size() - 1) % 8;
    QPoint at(n * step, n * step);
    if (at.x() + sub->width() > area->viewport()->width() || at.y() + sub->height() > area->viewport()->height())
        at = QPoint(0, 0);
    sub->move(at);
    bringForward(sub);
    return sub;
}

void DocSubWindow::bringForward(QMdiSubWindow* sub)
{
    QMdiArea* area = sub->mdiArea();
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    if (area)
        area->setActiveSubWindow(sub);
    QWidget* w = sub->widget();
    if (!w)
        return;
    if (!sub->window()->isActiveWindow())
        sub->window()->activateWindow();
    if (QWidget* f = QApplication::focusWidget(); f && w->isAncestorOf(f))
        return;
    QWidget* field = w->focusWidget();
    if (!field || !field->isVisible() || !field->isEnabled() || field->focusPolicy() == Qt::NoFocus) {
        field = nullptr;
        for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
            if (w->isAncestorOf(n) && n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus)) {
                field = n;
                break;
            }
        }
    }
    (field ? field : w)->setFocus(Qt::OtherFocusReason);
}

void DocSubWindow::closeEvent(QCloseEvent* e)
{
    // The base handler closes the content too; the flag stops eventFilter from taking that for the
    // window closing itself.
    m_closing = true;
    QMdiSubWindow::closeEvent(e);
    m_closing = false;
}

void DocSubWindow::endSelfClosingAfter(int loopLevel)
{
    // A window that asks before it closes runs its question's own loop:
    // its close is over only once that loop has ended.
    QTimer::singleShot(0, this, [this, loopLevel] {
        // A close begun at level 1 whose question runs a loop at level 2 finds 2 > 1 here and
        // looks again after 50 ms.
        if (QThread::currentThread()->loopLevel() <= loopLevel)
            m_selfClosing = false;
        else
            QTimer::singleShot(50, this, [this, loopLevel] { endSelfClosingAfter(loopLevel); });
    });
}

bool DocSubWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && !m_closing) {
        // The window closes itself: once it has agreed (it hides), the frame
        // goes too, without asking the window a second time.
        if (event->type() == QEvent::Close) {
            // The filter sees Close before the window has answered it. After a refusal no Hide
            // follows, and the timer clears the flag so that a later plain hide leaves the frame
            // open.
            m_selfClosing = true;
            endSelfClosingAfter(QThread::currentThread()->loopLevel());
        } else if (event->type() == QEvent::Hide && m_selfClosing) {
            m_selfClosing = false;
            close();
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}
