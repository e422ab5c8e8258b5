/*
 * Lets the user pick what to delete and hands that choice to DeleteData::Run. The constructor
 * builds the options; cmdYes_Click asks for confirmation, copies the state of the widgets into a
 * DeleteData::Request, runs it and reports the outcome. Run gets its question and message boxes as
 * callbacks, so the window supplies the dialogs. A database error leaves the window open, while a
 * finished run closes it through accept().
 */
#include "masters/ui/frmDelDat.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "masters/DeleteData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmDelDat::frmDelDat(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmDelDat"));
    setWindowTitle(QStringLiteral("Delete Data"));
    auto* root = new QVBoxLayout(this);
    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("This will delete complete data of the selected year.\n\nAre you sure you want to "
                                   "delete complete data?"));
    root->addWidget(Label1);
    auto* frame = new QGroupBox(QStringLiteral("Deletion Options"), this);
    auto* opts = new QVBoxLayout(frame);
    // The frame is the parent of each button, and Qt makes radio buttons with the same parent
    // exclude one another, so cmdYes_Click finds at most one of them checked.
    const auto option = [&](const char* name, const char* caption) {
        auto* o = named<QRadioButton>(frame, QString::fromLatin1(name), QString::fromLatin1(caption));
        opts->addWidget(o);
        return o;
    };
    // A doubled ampersand shows as one; a single one would mark a shortcut key instead.
    optActTrn = option("optActTrn", "Accounts && Transactions");
    optPrdTrn = option("optPrdTrn", "Products && Transactions");
    optTrn = option("optTrn", "Transactions");
    optCashTrn = option("optCashTrn", "Delete only Cash Transactions");
    auto* kinds = new QGridLayout;
    // checkGrid has to fill the eight pointers before enableKinds runs below, which uses them
    // without a null check.
    WindowBuild::checkGrid(kinds, frame,
                           {{ChkSale, QStringLiteral("ChkSale"), QStringLiteral("Sales")},
                            {ChkSalRet, QStringLiteral("ChkSalRet"), QStringLiteral("Sales Return")},
                            {ChkPurchase, QStringLiteral("ChkPurchase"), QStringLiteral("Purchase")},
                            {ChkPurRet, QStringLiteral("ChkPurRet"), QStringLiteral("Purchase Return")},
                            {ChkDC, QStringLiteral("ChkDC"), QStringLiteral("DC")},
                            {ChkGRN, QStringLiteral("ChkGRN"), QStringLiteral("GRN")},
                            {ChkRec, QStringLiteral("ChkRec"), QStringLiteral("Receipt")},
                            {ChkPay, QStringLiteral("ChkPay"), QStringLiteral("Payment")}},
                           4);
    opts->addLayout(kinds);
    optDelTrnNoOp = option("optDelTrnNoOp", "Delete all transactions other than opening stock && opening balance.");
    optOpStk = option("optOpStk", "Delete Only Opening Stock");
    optDelPrdRate = option("optDelPrdRate", "Delete Product Rates for the Date");
    dtpDate = WindowBuild::dateField(frame, QStringLiteral("dtpDate"));
    dtpDate->setDate(QDate::currentDate());
    opts->addWidget(dtpDate);
    root->addWidget(frame);
    cmdYes = WindowBuild::button(this, QStringLiteral(">>  &Yes"), QStringLiteral("cmdYes"));
    cmdNo = WindowBuild::button(this, QStringLiteral("X  &No"), QStringLiteral("cmdNo"));
    root->addLayout(WindowBuild::buttonRow({cmdYes, cmdNo}));

    optActTrn->setChecked(true);
    // setChecked does not emit clicked, so the boxes are switched off by hand here to match the
    // starting option.
    enableKinds(false);
    connect(optCashTrn, &QRadioButton::clicked, this, [this] { enableKinds(true); });
    for (QRadioButton* o : {optTrn, optPrdTrn, optActTrn})
        connect(o, &QRadioButton::clicked, this, [this] { enableKinds(false); });
    connect(cmdYes, &QPushButton::clicked, this, &frmDelDat::cmdYes_Click);
    connect(cmdNo, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDelDat::enableKinds(bool on)
{
    // Only the enabled state changes. Ticks survive, so leaving optCashTrn and coming back to it
    // loses no choice.
    for (QCheckBox* c : {ChkSale, ChkSalRet, ChkPurchase, ChkPurRet, ChkDC, ChkGRN, ChkRec, ChkPay})
        c->setEnabled(on);
}

bool frmDelDat::cmdYes_Click()
{
    // No is the default button, so Enter pressed by reflex deletes nothing.
    if (Msg::show({QStringLiteral("Question"), QStringLiteral("Are you sure you want to delete data?"),
                   Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) != Msg::Yes)
        return false;
    using DeleteData::Option;
    DeleteData::Request r;
    // The first checked button in this chain decides. optActTrn is not tested: it is what remains
    // when none of the other six is checked.
    r.option = optPrdTrn->isChecked()       ? Option::PrdTrn
               : optTrn->isChecked()        ? Option::Trn
               : optCashTrn->isChecked()    ? Option::CashTrn
               : optDelTrnNoOp->isChecked() ? Option::TrnNoOp
               : optOpStk->isChecked()      ? Option::OpStk
               : optDelPrdRate->isChecked() ? Option::PrdRate
                                            : Option::ActTrn;
    // The values go in by position, so their order has to stay that of the kinds in the request.
    // Disabled boxes are read too, with whatever tick they hold.
    r.kinds = {ChkSale->isChecked(), ChkSalRet->isChecked(), ChkPurchase->isChecked(), ChkPurRet->isChecked(),
               ChkDC->isChecked(),   ChkGRN->isChecked(),    ChkRec->isChecked(),      ChkPay->isChecked()};
    // Filled for every option, though in this window only the PrdRate message reads it back.
    r.rateDate = dtpDate->date();
    // Run can put further questions through this; closing the box or pressing Enter does not count
    // as Yes.
    const auto ask = [](const QString& text) {
        return Msg::show({QStringLiteral("Warning"), text, Msg::Icon::Information, Msg::Yes | Msg::No, Msg::No}) ==
               Msg::Yes;
    };
    try {
        DeleteData::Run(m_st, r, ask, [](const Msg::Box& b) { Msg::show(b); });
    } catch (const DbError& e) {
        // Every statement of the run is undone with the one that failed.
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("(%1) %2 %3\n\nNothing was deleted.").arg(e.step(), e.description()).arg(e.number()),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    // These two options get a message of their own first; the general closing message then follows
    // for every option.
    if (r.option == Option::OpStk)
        Msg::info(QStringLiteral("Deleted all Opening stock entries."));
    else if (r.option == Option::PrdRate)
        Msg::info(DeleteData::RateMessage(r.rateDate));
    Msg::show({QStringLiteral("Confirmation message"), DeleteData::MsgDone, Msg::Icon::Information, Msg::Ok, Msg::Ok});
    accept();
    return true;
}
