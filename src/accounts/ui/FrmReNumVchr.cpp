/*
 * Renumbers documents in two steps that must come in order. A "Show List ..." button calls
 * ShowPref, which notes the mode and the document ids of the chosen kind and lists the prefixes
 * found for them. CmdReNum_Click then joins that listing with the selected prefix, the new prefix
 * and the start number into one run for VoucherRenumber. Until a list has been shown the mode is
 * None and the renumber button does nothing.
 */
#include "accounts/ui/FrmReNumVchr.h"

#include "accounts/VoucherRenumber.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using WindowBuild::named;

namespace renumvchr {
const QString kTitle = QStringLiteral("ReNumber Vouchers");
}  // namespace renumvchr

using renumvchr::kTitle;

FrmReNumVchr::FrmReNumVchr(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmReNumVchr"));
    setWindowTitle(kTitle);

    CboDocSP = named<QComboBox>(this, QStringLiteral("CboDocSP"));
    CmdShowSp = WindowBuild::button(this, QStringLiteral("Show List ..."), QStringLiteral("CmdShowSp"));
    CboDocFile1 = named<QComboBox>(this, QStringLiteral("CboDocFile1"));
    CmdShowFile1 = WindowBuild::button(this, QStringLiteral("Show List ..."), QStringLiteral("CmdShowFile1"));
    LstPref = named<QListWidget>(this, QStringLiteral("LstPref"));
    TxtNewPref = named<QLineEdit>(this, QStringLiteral("TxtNewPref"));
    TxtDocNo = named<QLineEdit>(this, QStringLiteral("TxtDocNo"));
    // Lets in digits only, so no sign or decimal point can be typed. Empty text and 0 still pass
    // and are left to ChkStartNo.
    TxtDocNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtDocNo));
    CmdReNum = WindowBuild::button(this, QStringLiteral("&ReNumber"), QStringLiteral("CmdReNum"));
    CmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("CmdClose"));
    PrgBar1 = named<QProgressBar>(this, QStringLiteral("PrgBar1"));

    auto* root = new QVBoxLayout(this);
    auto* kinds = new QGridLayout;
    kinds->addWidget(new QLabel(QStringLiteral("Document :"), this), 0, 0);
    kinds->addWidget(CboDocSP, 0, 1);
    kinds->addWidget(CmdShowSp, 0, 2);
    kinds->addWidget(CboDocFile1, 1, 1);
    kinds->addWidget(CmdShowFile1, 1, 2);
    root->addLayout(kinds);
    root->addWidget(new QLabel(QStringLiteral("List of Existing Prefixes"), this));
    root->addWidget(LstPref, 1);
    auto* form = new QFormLayout;
    form->addRow(WindowBuild::captionFor(TxtNewPref, QStringLiteral("New Prefix")), TxtNewPref);
    form->addRow(WindowBuild::captionFor(TxtDocNo, QStringLiteral("Start No")), TxtDocNo);
    root->addLayout(form);
    root->addWidget(PrgBar1);
    root->addLayout(WindowBuild::buttonRow({CmdReNum, CmdClose}));
    resize(495, 416);

    PrgBar1->hide();
    connect(CmdShowSp, &QPushButton::clicked, this, [this] { CmdShowSp_Click(); });
    connect(CmdShowFile1, &QPushButton::clicked, this, [this] { CmdShowFile1_Click(); });
    connect(CmdReNum, &QPushButton::clicked, this, [this] { CmdReNum_Click(); });
    PopCombo();
}

// Each entry carries the number of its kind as item data, from which ShowPref finds the kind again
// through KindOf.
void FrmReNumVchr::PopCombo()
{
    auto fill = [](QComboBox* box, const QList<VoucherRenumber::Kind>& kinds) {
        box->clear();
        for (const VoucherRenumber::Kind& k : kinds)
            box->addItem(k.text, k.itemData);
        box->setCurrentIndex(0);
    };
    fill(CboDocSP, VoucherRenumber::TradeKinds());
    fill(CboDocFile1, VoucherRenumber::VoucherKinds());
}

void FrmReNumVchr::CmdShowSp_Click() { ShowPref(CboDocSP, Mode::Trade); }

void FrmReNumVchr::CmdShowFile1_Click() { ShowPref(CboDocFile1, Mode::Vouchers); }

// Start number, new prefix and document ids are cleared before anything is looked up, so that
// entries made for an earlier listing are not applied to another kind.
void FrmReNumVchr::ShowPref(QComboBox* kinds, Mode mode)
{
    m_mode = mode;
    TxtDocNo->clear();
    TxtNewPref->clear();
    m_docIds.clear();
    const VoucherRenumber::Kind* kind =
        kinds->currentIndex() < 0 ? nullptr : VoucherRenumber::KindOf(kinds->currentData().toInt());
    // The earlier prefixes are still in the list at this point, but the emptied m_docIds keeps
    // CmdReNum_Click from using them.
    if (!kind)
        return;
    LstPref->clear();
    QStringList prefixes;
    ErrorBox::guard(kTitle, [&] {
        // The ids come first because the search for prefixes is limited to them; the two reads use
        // different connections.
        m_docIds = VoucherRenumber::DocIdsOf(*m_st.gcnDatSet, kind->types);
        prefixes = VoucherRenumber::Prefixes(*m_st.gcnYear, m_docIds, kind->trade);
    });
    LstPref->addItems(prefixes);
    if (LstPref->count() > 0)
        LstPref->setCurrentRow(0);
    // A run needs a selected prefix, so the button is enabled only when the listing found one; the
    // first is selected already.
    CmdReNum->setEnabled(LstPref->count() > 0);
}

// Refuses a start number of 0, such as "0" or "000", and puts the focus back into the field for
// another try.
bool FrmReNumVchr::ChkStartNo()
{
    if (static_cast<long long>(LibFun01::Val(TxtDocNo->text())) != 0)
        return true;
    Msg::show({VoucherRenumber::TitleMessage, VoucherRenumber::MsgNoStart, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
    TxtDocNo->setFocus();
    return false;
}

void FrmReNumVchr::CmdReNum_Click()
{
    // The mode is tested first, so that pressing the button before any listing brings no message
    // about the start number.
    if (m_mode == Mode::None || !ChkStartNo())
        return;
    // A listing without a kind leaves nothing to renumber.
    if (m_docIds.isEmpty() || !LstPref->currentItem())
        return;
    // Mode and ids come from the last listing, not from the boxes: choosing another kind without
    // showing its list does not change what is renumbered.
    VoucherRenumber::Run run;
    run.trade = m_mode == Mode::Trade;
    run.docIds = m_docIds;
    run.oldPrefix = LstPref->currentItem()->text();
    run.newPrefix = TxtNewPref->text();
    run.startNo = static_cast<long long>(LibFun01::Val(TxtDocNo->text()));
    run.newId = m_st.gintNewId;
    run.oldId = m_st.gintOldId;
    PrgBar1->setValue(0);
    PrgBar1->show();
    const bool done = ErrorBox::guard(kTitle, [&] {
        VoucherRenumber::Renumber(*m_st.gcnYear, run, [this](int done, int total) {
            // A maximum of 0 would turn the bar into a busy indicator, so a run with a total of 0
            // gets the range 0 to 1.
            PrgBar1->setMaximum(std::max(total, 1));
            PrgBar1->setValue(done);
        });
    });
    PrgBar1->hide();
    // The closing message appears only when the guarded call reports success; the bar is hidden
    // either way.
    if (done)
        Msg::show({VoucherRenumber::TitleMessage, VoucherRenumber::MsgDone, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}
