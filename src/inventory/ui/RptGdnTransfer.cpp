#include "inventory/ui/RptGdnTransfer.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "inventory/ui/LvwGdnTransfer.h"
#include "masters/ui/MastersUi.h"
#include "trade/GroupRates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include "core/ui/DateField.h"
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

// An "All" / "Selected" pair with its list in a frame.
QGroupBox* choiceFrame(QWidget* parent, const QString& caption, QRadioButton* all, QRadioButton* sel, QComboBox* list)
{
    auto* frame = new QGroupBox(caption, parent);
    auto* row = new QHBoxLayout(frame);
    all->setParent(frame);
    sel->setParent(frame);
    row->addWidget(all);
    row->addWidget(sel);
    row->addWidget(list, 1);
    return frame;
}

}  // namespace

RptGdnTransfer::RptGdnTransfer(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("RptGdnTransfer"));
    setWindowTitle(QStringLiteral("Inter Godown Transfer Report"));

    dtpFrDt = WindowBuild::dateField(this, QStringLiteral("dtpFrDt"));
    dtpToDt = WindowBuild::dateField(this, QStringLiteral("dtpToDt"));
    auto* dates = new QGroupBox(QStringLiteral("Date Range"), this);
    auto* dateForm = new QFormLayout(dates);
    dateForm->addRow(QStringLiteral("From Date :"), dtpFrDt);
    dateForm->addRow(QStringLiteral("To Date :"), dtpToDt);

    auto radio = [this](const char* name, const QString& text) {
        return named<QRadioButton>(this, QString::fromLatin1(name), text);
    };
    auto list = [this](const char* name) {
        QComboBox* c = WindowBuild::listField(this, QString::fromLatin1(name), true);
        ListDropDown::install(c);
        c->installEventFilter(this);
        return c;
    };
    OptAll = radio("OptAll", QStringLiteral("All"));
    optSel = radio("optSel", QStringLiteral("Selected"));
    cmbFrGdn = list("cmbFrGdn");
    OptToAll = radio("OptToAll", QStringLiteral("All"));
    OptToSel = radio("OptToSel", QStringLiteral("Selected"));
    CmbToGdn = list("CmbToGdn");
    OptPrdAll = radio("OptPrdAll", QStringLiteral("All"));
    OptPrdSel = radio("OptPrdSel", QStringLiteral("Selected"));
    cmbPrd = list("cmbPrd");
    auto* groupBy = new QGroupBox(QStringLiteral("Group By"), this);
    chkPrdWise = named<QCheckBox>(groupBy, QStringLiteral("chkPrdWise"), QStringLiteral("Product Wise"));
    (new QHBoxLayout(groupBy))->addWidget(chkPrdWise);
    PrgBar = named<QProgressBar>(this, QStringLiteral("PrgBar"));
    PrgBar->hide();
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(dates);
    root->addWidget(choiceFrame(this, QStringLiteral("From Godown"), OptAll, optSel, cmbFrGdn));
    root->addWidget(choiceFrame(this, QStringLiteral("To Godown"), OptToAll, OptToSel, CmbToGdn));
    root->addWidget(choiceFrame(this, QStringLiteral("Product"), OptPrdAll, OptPrdSel, cmbPrd));
    root->addWidget(groupBy);
    root->addWidget(PrgBar);
    root->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));
    resize(556, 329);

    const QList<std::pair<QRadioButton*, QComboBox*>> pairs{
        {OptAll, cmbFrGdn}, {OptToAll, CmbToGdn}, {OptPrdAll, cmbPrd}};
    for (const auto& [all, combo] : pairs) {
        QComboBox* l = combo;
        connect(all, &QRadioButton::toggled, this, [l](bool on) { l->setEnabled(!on); });
    }
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });

    SetDefault();
    FillLists();
}

void RptGdnTransfer::SetDefault()
{
    OptAll->setChecked(true);
    OptToAll->setChecked(true);
    OptPrdAll->setChecked(true);
    cmbFrGdn->setEnabled(false);
    CmbToGdn->setEnabled(false);
    cmbPrd->setEnabled(false);
    dtpFrDt->setDate(m_st.gdtFrDate);
    dtpToDt->setDate(mdlDate::GetRptToDate(m_st, QDate::currentDate()));
}

void RptGdnTransfer::FillLists()
{
    ErrorBox::guardStep(QStringLiteral("(To Godown Validating) "), [&] {
        for (const GroupRates::Named& g : GdnTransferReport::Godowns(m_st)) {
            cmbFrGdn->addItem(g.name, g.id);
            CmbToGdn->addItem(g.name, g.id);
        }
        for (const GroupRates::Named& p : GroupRates::Products(*m_st.gcnMst, m_st.gintNewId))
            cmbPrd->addItem(p.name, p.id);
    });
    for (QComboBox* l : {cmbFrGdn, CmbToGdn, cmbPrd})
        l->setEditText(QString());
}

long long& RptGdnTransfer::idOf(QComboBox* list)
{
    if (list == cmbFrGdn)
        return lngFrGdnId;
    if (list == CmbToGdn)
        return lngToGdnId;
    return lngPrdId;
}

bool RptGdnTransfer::ValidateList(QComboBox* list)
{
    long long& id = idOf(list);
    const QString text = list->currentText();
    if (text.isEmpty()) {
        id = 0;
        return true;
    }
    const bool product = list == cmbPrd;
    const QString label = product            ? QStringLiteral("(Product Validating) ")
                          : list == cmbFrGdn ? QStringLiteral("(From Godown Validating) ")
                                             : QStringLiteral("(To Godown Validating) ");
    id = 0;
    ErrorBox::guardStep(label, [&] {
        id = product ? GroupRates::ProductByName(*m_st.gcnMst, m_st.gintNewId, text)
                     : GdnTransferReport::GodownByName(m_st, text);
    });
    if (id != 0)
        return true;
    refuse(product ? QStringLiteral("Product name not found in the master.")
                   : QStringLiteral("Godown name not found in the master."),
           list);
    return false;
}

void RptGdnTransfer::refuse(const QString& text, QComboBox* list)
{
    m_validating = true;
    Msg::show({QStringLiteral("Validation Message"), text, Msg::Icon::Information});
    list->setFocus();
    m_validating = false;
}

bool RptGdnTransfer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Apostrophe)
        return true;
    if (event->type() == QEvent::FocusOut && !m_validating) {
        QComboBox* list = nullptr;
        for (QComboBox* l : {cmbFrGdn, CmbToGdn, cmbPrd})
            if (watched == l)
                list = l;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool intoOwnList = list && ListDropDown::focusInDroppedList(QApplication::focusWidget(), {list});
        if (list && reason != Qt::PopupFocusReason && !intoOwnList && list->isEnabled() && !ValidateList(list))
            QTimer::singleShot(0, list, [list] { list->setFocus(); });
    }
    return QWidget::eventFilter(watched, event);
}

bool RptGdnTransfer::ValidForm()
{
    const auto fail = [](const QString& text, QComboBox* list) {
        Msg::show({QStringLiteral("Information Message"), text, Msg::Icon::Information});
        list->setFocus();
        return false;
    };
    if (!OptAll->isChecked() && lngFrGdnId == 0)
        return fail(QStringLiteral("Please select From Godown"), cmbFrGdn);
    if (!OptToAll->isChecked() && lngToGdnId == 0)
        return fail(QStringLiteral("Please select To Godown"), CmbToGdn);
    if (!OptPrdAll->isChecked() && lngPrdId == 0)
        return fail(QStringLiteral("Please select Product Name"), cmbPrd);
    if (OptAll->isChecked() || OptToAll->isChecked())
        return true;
    if (lngFrGdnId == lngToGdnId)
        return fail(QStringLiteral("From Godown and To Godown cannot be same."), cmbFrGdn);
    return true;
}

GdnTransferReport::Choice RptGdnTransfer::choice() const
{
    GdnTransferReport::Choice c;
    c.frDate = dtpFrDt->date();
    c.toDate = dtpToDt->date();
    c.frAll = OptAll->isChecked();
    c.frGdnId = lngFrGdnId;
    c.frGdnName = cmbFrGdn->currentText();
    c.toAll = OptToAll->isChecked();
    c.toGdnId = lngToGdnId;
    c.toGdnName = CmbToGdn->currentText();
    c.prdAll = !OptPrdSel->isChecked();
    c.prdId = lngPrdId;
    return c;
}

LvwGdnTransfer* RptGdnTransfer::cmdOk_Click()
{
    // A name typed into a list and confirmed from the keyboard counts too.
    for (QComboBox* l : {cmbFrGdn, CmbToGdn, cmbPrd})
        if (l->isEnabled() && l->isAncestorOf(QApplication::focusWidget()) && !ValidateList(l))
            return nullptr;
    if (!ValidForm())
        return nullptr;
    auto* list = new LvwGdnTransfer(m_st, this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    MastersUi::showWindow(m_st, list);
    return list;
}
