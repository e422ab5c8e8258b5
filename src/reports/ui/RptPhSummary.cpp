/*
 * Runs the summary register window and its two variants, cash submission and cash invoice, which
 * the opening arguments select through takeArg. Cash submission shows a row for a prefix and a
 * range of document numbers. The event filter limits typing in that row and compares the ends as a
 * field is left, and cmdOk_Click checks them again before the run. choice() turns the flags and
 * texts into the SummaryChoice that runJob receives.
 */
#include "reports/ui/RptPhSummary.h"

#include "core/mdlDate.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using WindowBuild::named;

namespace {

RegisterWindow::Options phSummaryOptions()
{
    RegisterWindow::Options o;
    o.dateFormat = QStringLiteral("dd-MM-yyyy");
    o.runBox = RegisterWindow::RunBox::ReportingBySource;
    return o;
}

// The leading number of a text; 0 when it starts with none.
long long leadingNumber(const QString& text)
{
    // Examples: " 12A" gives 12, "A12" gives 0 and an empty text gives 0. A run of digits too long
    // for a long long also gives 0, because the conversion fails.
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return t.left(n).toLongLong();
}

void informative(const QString& text)
{
    Msg::show({QStringLiteral("Informative message..."), text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

}  // namespace

RptPhSummary::RptPhSummary(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptPhSummary"), QStringLiteral("Summary Report"),
                     phSummaryOptions())
{
    // The doubled ampersand prints as one; a single one would mark a shortcut key.
    chkCombo = named<QCheckBox>(this, QStringLiteral("chkCombo"),
                                QStringLiteral("Show combined report of wholesale && retail"));
    body()->addWidget(chkCombo);
    // The row has its own widget so that takeArg can show or hide it as a whole. It stays hidden
    // unless intRetailSum is 1.
    fraDocNo = new QWidget(this);
    auto* row = new QHBoxLayout(fraDocNo);
    row->setContentsMargins(0, 0, 0, 0);
    txtPrefix = named<QLineEdit>(fraDocNo, QStringLiteral("txtPrefix"));
    txtFrom = named<QLineEdit>(fraDocNo, QStringLiteral("txtFrom"));
    txtTo = named<QLineEdit>(fraDocNo, QStringLiteral("txtTo"));
    row->addWidget(new QLabel(QStringLiteral("Doc no.  Prefix"), fraDocNo));
    row->addWidget(txtPrefix);
    row->addWidget(new QLabel(QStringLiteral("From"), fraDocNo));
    row->addWidget(txtFrom);
    row->addWidget(new QLabel(QStringLiteral("To"), fraDocNo));
    row->addWidget(txtTo);
    body()->addWidget(fraDocNo);
    fraDocNo->hide();
    // The prefix is left out, so it accepts any text.
    for (QLineEdit* e : {txtFrom, txtTo})
        e->installEventFilter(this);

    // Today, brought into the open year.
    for (DateField* d : {DTPFrDt, DTPToDt})
        d->setDate(mdlDate::TodayInYear(st));
    resize(384, 362);
    // Comes last because takeArg uses fraDocNo, which must exist by then. A virtual call made from
    // the base constructor would not reach this class's override.
    takeArgs(req.args);
}

void RptPhSummary::takeArg(const QByteArray& name, const QVariant& value)
{
    if (name == "intRetailSum") {
        intRetailSum = value.toInt();
        fraDocNo->setVisible(intRetailSum == 1);
    } else if (name == "intCashInvoice") {
        intCashInvoice = value.toInt();
    } else {
        RegisterWindow::takeArg(name, value);
    }
}

bool RptPhSummary::rangeInOrder()
{
    // Equal ends pass, so 5 to 5 is a range of one document. An empty "To" counts as 0 and fails
    // against any "From" above 0.
    if (leadingNumber(txtTo->text()) >= leadingNumber(txtFrom->text()))
        return true;
    informative(QStringLiteral("From Doc no. must be less than To Doc no."));
    return false;
}

bool RptPhSummary::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key, so only Backspace and the digits 0 to 9 reach the two
    // fields. Text pasted with the mouse does not come as a key press, so leadingNumber still has
    // to cope with letters. Focus lost to a popup, such as the context menu, is not treated as
    // leaving the field.
    if (watched == txtFrom || watched == txtTo) {
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            const QString t = k->text();
            if (k->key() != Qt::Key_Backspace && !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9'))
                return true;
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Leaving "From" with "To" still empty is allowed; leaving "To" empty is not.
            const bool check = watched == txtTo || !txtTo->text().isEmpty();
            // The focus goes back once the current change of focus has finished; set at once, it
            // would be overtaken by that change. With 20 and 10 typed, leaving either field shows
            // the message and returns to "From".
            if (check && !txtFrom->text().isEmpty() && !rangeInOrder())
                QTimer::singleShot(0, txtFrom, [this] { txtFrom->setFocus(); });
        }
    }
    return RegisterWindow::eventFilter(watched, event);
}

bool RptPhSummary::ValidForm() { return checkDates(YearCheck::DateWise); }

SalesRegisters::SummaryChoice RptPhSummary::choice() const
{
    using S = SalesRegisters::SummaryStatement;
    auto c = kindChoice<SalesRegisters::SummaryChoice>();
    c.combined = chkCombo->isChecked();
    // Cash submission wins if both flags are 1.
    c.statement = intRetailSum == 1 ? S::CashSubmission : intCashInvoice == 1 ? S::CashInvoice : S::Register;
    c.prefix = txtPrefix->text();
    c.fromNo = leadingNumber(txtFrom->text());
    c.toNo = leadingNumber(txtTo->text());
    return c;
}

void RptPhSummary::cmdOk_Click()
{
    if (!ValidForm())
        return;
    if (intRetailSum == 1) {
        // Tested before the order, because two empty fields both read as 0 and would pass
        // rangeInOrder.
        if (txtFrom->text().isEmpty() || txtTo->text().isEmpty()) {
            informative(QStringLiteral("There is no From Doc no. or To Doc no range."));
            return;
        }
        if (!rangeInOrder()) {
            txtFrom->setFocus();
            return;
        }
    }
    runJob(SalesRegisters::Summary(m_st, choice()));
}
