/*
 * Runs the buttons and the id of a form that shows one master row, while the row itself is left to
 * the derived window's virtual handlers. A derived window calls makeCommands, after which a click
 * or its function key reaches one handler through the wiring table. A search passes the picked id
 * through setId first, because showRow reads the row of id().
 */
#include "masters/ui/MasterFormWindow.h"

#include "core/Msg.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowBuild.h"

#include <QLabel>
#include <QPushButton>

MasterFormWindow::MasterFormWindow(AppState& st, QWidget* parent) : QWidget(parent), m_st(st) {}

void MasterFormWindow::makeCommands(const QString& closeCaption)
{
    using WindowBuild::button;
    cmdNew = button(this, QStringLiteral("&New"), QStringLiteral("cmdNew"));
    cmdEdit = button(this, QStringLiteral("&Edit"), QStringLiteral("cmdEdit"));
    cmdDel = button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDel"));
    cmdSearch = button(this, QStringLiteral("Sea&rch"), QStringLiteral("cmdSearch"));
    cmdSave = button(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdCancel = button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    cmdClose = WindowBuild::closeButton(this, closeCaption, QStringLiteral("cmdClose"));
    const struct {
        QPushButton* b;
        void (MasterFormWindow::*slot)();
        Qt::Key key;
    } wiring[] = {{cmdNew, &MasterFormWindow::cmdNew_Click, Qt::Key_F8},
                  {cmdEdit, &MasterFormWindow::cmdEdit_Click, Qt::Key_F2},
                  {cmdDel, &MasterFormWindow::cmdDel_Click, Qt::Key_F3},
                  {cmdSearch, &MasterFormWindow::cmdSearch_Click, Qt::Key_F9},
                  {cmdSave, &MasterFormWindow::cmdSave_Click, Qt::Key_F6},
                  {cmdCancel, &MasterFormWindow::cmdCancel_Click, Qt::Key_F7}};
    for (const auto& c : wiring) {
        // The slot is copied into the lambda, since the table is gone when this function returns.
        // The call through the member pointer is still virtual, so it lands in the derived
        // window's handler.
        connect(c.b, &QPushButton::clicked, this, [this, slot = c.slot] { (this->*slot)(); });
        KeyFilter::bindKey(this, QKeySequence(c.key), c.b);
    }
}

void MasterFormWindow::setId(long long id)
{
    // m_id and lblId change together here; lblId must exist by now, and makeCommands does not
    // create it.
    m_id = id;
    lblId->setText(id != 0 ? QString::number(id) : QString());
}

void MasterFormWindow::rowGone(const QString& gone)
{
    Msg::show({QString(), gone, Msg::Icon::None, Msg::Ok, Msg::Ok});
    setId(0);
}

void MasterFormWindow::setButtons(bool nw, bool edit, bool del, bool search, bool save, bool cancel)
{
    cmdNew->setEnabled(nw);
    cmdEdit->setEnabled(edit);
    cmdDel->setEnabled(del);
    cmdSearch->setEnabled(search);
    cmdSave->setEnabled(save);
    cmdCancel->setEnabled(cancel);
    cmdClose->setEnabled(true);
}

void MasterFormWindow::cmdSearch_Click()
{
    // openSearch must have been set, as calling an empty std::function throws. A search closed
    // without a pick gives 0, which also drops the id shown before.
    setId(openSearch());
    if (id() == 0)
        return;
    // If the row can't be shown, the buttons and the focus stay as they were.
    if (showRow()) {
        setButtons(false, true, true, true, false, true);
        cmdEdit->setFocus();
    }
}

void MasterFormWindow::cmdCancel_Click()
{
    resetForm();
    cmdNew->setFocus();
}
