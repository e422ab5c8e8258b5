// The frame of a document window in the main window's document area. A window
// that closes itself (its own Close or Cancel button) takes its frame with it,
// as the title bar's X and Esc do; a window brought forward takes the keyboard
// at once.
#pragma once

#include <QMdiSubWindow>

class QMdiArea;

class DocSubWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // Puts the window into the area in a frame that is deleted when it closes.
    static DocSubWindow* add(QMdiArea* area, QWidget* w);
    // Puts the window into the area at its own size (or the size it prefers),
    // kept inside the area, a step down and right of the last one as cascading
    // does, and brings it forward.
    static DocSubWindow* open(QMdiArea* area, QWidget* w);
    // Shows the frame as the active one, with the focus on the window's chosen
    // field (the one it gave the focus to) or else its first field.
    static void bringForward(QMdiSubWindow* sub);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DocSubWindow(QWidget* parent) : QMdiSubWindow(parent) {}
    // The window's own close is over once the event loops run from loopLevel on have ended.
    void endSelfClosingAfter(int loopLevel);
    bool m_closing = false;      // the frame is closing and asks the window
    bool m_selfClosing = false;  // the window is closing by itself
};
