/*
 * Turns the options of the bank stock statement into a work-table run and prints that run. The
 * base class supplies the dates, product tree, godown, unit, source and the run itself; this class
 * adds the closing-stock options, the rate options and the report's own formulas. On Ok the checks
 * come first, BuildStatement then passes choice() to the builder and replaces the run, and the
 * request Cr is started. Selection, report file and formulas are set after that start, because it
 * makes a fresh request.
 */
#include "inventory/ui/rptBnkStkSt.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "inventory/ui/ProductTreeSelector.h"
#include "stock/StockMovement.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using WindowBuild::named;

rptBnkStkSt::rptBnkStkSt(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("rptBnkStkSt"), QStringLiteral("Bank Stock Statement"),
                       BankStockStatement::Table())
{
    dateOrderText = QStringLiteral("Start Date can not be greater than End Date");
    dateOrderTitle = QStringLiteral("Validation Message");

    // Besides the layout this makes the date, tree, source, godown and unit controls of the base
    // class, which choice() and cmdOk_Click use without a null check.
    QVBoxLayout* right = treeColumns().right;

    auto* stk = new QGroupBox(this);
    auto* stkCol = new QVBoxLayout(stk);
    const QStringList stkCaptions{QStringLiteral("Show Products with &Zero Closing Stock"),
                                  QStringLiteral("Show &Non - Zero Closing Stock Products"),
                                  QStringLiteral("Show &All Selected Produtcs")};
    // The position in optStk is cast to BankStockStatement::StockFilter in choice(), so the order
    // of the captions must follow that enum.
    for (int i = 0; i < stkCaptions.size(); ++i) {
        optStk << named<QRadioButton>(stk, QStringLiteral("optStk%1").arg(i), stkCaptions.at(i));
        stkCol->addWidget(optStk.constLast());
    }
    optStk.constLast()->setChecked(true);
    right->addWidget(stk);

    chRate = named<QCheckBox>(this, QStringLiteral("chRate"), QStringLiteral("Print with &Rate"));
    right->addWidget(chRate);
    right->addWidget(valueFrame(5));
    txtRate = named<QLineEdit>(this, QStringLiteral("txtRate"));
    // This limits the characters, not their order: an empty text or "1-2" passes, and choice()
    // leaves the conversion to LibFun01::Val.
    txtRate->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+,./0-9]*")), txtRate));
    txtRate->installEventFilter(this);
    right->addWidget(txtRate);
    // The check box starts unticked and toggled fires only on a change, so the starting state is
    // set by hand. FrVal exists only once valueFrame has run.
    FrVal->setEnabled(false);
    txtRate->setEnabled(false);
    connect(chRate, &QCheckBox::toggled, this, [this](bool on) {
        FrVal->setEnabled(on);
        txtRate->setEnabled(on);
    });

    right->addWidget(
        numberedDestination({QStringLiteral("&Screen"), QStringLiteral("&Printer"), QStringLiteral("&File")}));
    txtFileName = named<QLineEdit>(this, QStringLiteral("txtFileName"));
    txtFileName->hide();
    addPictureAndClose(right, [this] { cmdOk_Click(); });
    resize(767, 455);
}

bool rptBnkStkSt::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse click places the cursor after the focus arrives and would undo a selection made
    // here, so selectAll waits for the next turn of the event loop. With txtRate as context the
    // timer is dropped if the box is destroyed first. The event still goes to the base class,
    // which has a filter of its own.
    if (watched == txtRate && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtRate, [this] { txtRate->selectAll(); });
    return StockReportFrame::eventFilter(watched, event);
}

BankStockStatement::Choice rptBnkStkSt::choice() const
{
    BankStockStatement::Choice c;
    c.frDate = dtpStartDate->date();
    c.toDate = dtpEndDate->date();
    c.subGroups = tree->selectedGroups();
    c.gdnId = gdnId();
    c.unitChoice = CboUnit->currentIndex();
    // The index of the ticked option becomes the filter; the default third option gives
    // StockFilter(2).
    for (int i = 0; i < optStk.size(); ++i)
        if (optStk.at(i)->isChecked())
            c.stock = BankStockStatement::StockFilter(i);
    c.withRate = chRate->isChecked();
    c.basis = basis();
    // The statement's revised rate is the landing rate of the latest line.
    if (c.basis == StockValuation::Basis::LastRevisedPurchase)
        c.basis = StockValuation::Basis::LatestLandingPurchase;
    c.percent = LibFun01::Val(txtRate->text());
    return c;
}

bool rptBnkStkSt::BuildStatement()
{
    // The rows are gathered completely before replaceRun is called, so a failed build returns
    // false with the earlier run untouched.
    QList<BankStockStatement::Row> rows;
    PrgBar->setMinimum(0);
    PrgBar->setValue(0);
    if (!ErrorBox::guardStep(QStringLiteral("BuildStatement "),
                             [&] { rows = BankStockStatement::Build(m_st, choice()); }))
        return false;
    // The maximum is kept at 1 or more, since 0 to 0 would show a busy bar: 40 rows show 40 of 40,
    // no rows 0 of 1.
    PrgBar->setMaximum(std::max<qsizetype>(1, rows.size()));
    PrgBar->setValue(int(rows.size()));
    return replaceRun(QStringLiteral("BuildStatement "), BankStockStatement::Rows(rows));
}

void rptBnkStkSt::cmdOk_Click()
{
    if (!startTreeOk([this] { return Validating(); }))
        return;
    // A failed build still prints what the run holds.
    BuildStatement();
    // No file name box is passed, so for "File" the name has to be set here, after the request has
    // started.
    startRequest(nullptr);
    if (optFile->isChecked()) {
        Cr.setPrintFileType(2);
        Cr.setPrintFileName(QStringLiteral("StockMVRpt.txt"));
    }
    // The source narrows what prints, not the run.
    const long long source = cmbSource->currentText().trimmed().isEmpty() ? 0 : sourceId();
    if (source > 0) {
        QList<long long> ids;
        if (ErrorBox::guardStep(QStringLiteral("Printing "),
                                [&] { ids = StockMovement::SourceProducts(m_st, source); })) {
            QStringList in;
            for (long long id : std::as_const(ids))
                in << QString::number(id);
            // The run's own condition is repeated in front, so that the product list narrows this
            // run and does not let in rows of others. Products 4 and 9 add " And {StkMnt.PrdId} In
            // [4,9]".
            Cr.setSelectionFormula(ReportRun::Selection(BankStockStatement::Table(), runId()) +
                                   QStringLiteral(" And {StkMnt.PrdId} In [") + in.join(QLatin1Char(',')) +
                                   QLatin1Char(']'));
        }
    }
    // Any back end other than Files counts as a server and takes the SQL twin of the report. The
    // tick for rates picks which of the two reports is used.
    const bool server = m_st.backEnd() != BackEnd::Files;
    setReportFile(chRate->isChecked() ? QStringLiteral("rptBnkStVal") : QStringLiteral("rptBnkStkSt"), server,
                  {m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrDatWkDb, m_st.gstrMstDb});
    // The dates go in without the godown, which formula 6 adds instead.
    Cr.setFormula(0, dateValues());
    setCompanyFormulas();
    // The closing quote must come before godownFormula(), which continues the expression with its
    // own " + '...'". Without a source the text reads "All"; a typed name passes through quoted()
    // because it stands inside the formula's quotes.
    Cr.setFormula(6, QStringLiteral("PrdSource= 'Source of the Product/Supplier : ") +
                         (source > 0 ? quoted(cmbSource->currentText().trimmed()) : QStringLiteral("All")) +
                         QLatin1Char('\'') + godownFormula());
    Cr.runAndReport();
    // Takes back what startTreeOk put up, the progress bar and the waiting text, once the report
    // call has returned.
    PrgBar->hide();
    Picture1->clear();
}
