/*
 * Carries a register window from its dates to a finished report. The constructor fills the period
 * and clamps a date on leaving its field; a derived window's Ok then calls checkDates and, if that
 * passes, runJob, which fills the report request and runs it. Name lists share one path:
 * addNameList builds the controls, the event filter sees the focus leave, and resolveTyped turns
 * the typed text into an id kept as a string tag. That tag is settled before Ok reads it, so a new
 * list needs both the filter and its own tag.
 */
#include "reports/ui/RegisterWindow.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

RegisterWindow::Options::Options()
{
    outPut();
    fromName = QStringLiteral("DTPFrDt");
    toName = QStringLiteral("DTPToDt");
}

RegisterWindow::RegisterWindow(AppState& st, const OpenRequest& req, QWidget* parent, const QString& name,
                               const QString& title, const Options& options)
    : RegisterReportWindow(st, parent, name, title, options), m_options(options), m_docId(req.docId)
{
    // The base class made both fields; these members are second names for the same widgets.
    DTPFrDt = dtpfrom;
    DTPToDt = dtpto;
    for (DateField* d : {DTPFrDt, DTPToDt}) {
        d->setDisplayFormat(options.dateFormat);
        if (options.clampOnLeave)
            connect(d, &QLineEdit::editingFinished, this, [this, d] { clampDate(d); });
    }
    DTPFrDt->setDate(st.gdtFrDate);
    DTPToDt->setDate(mdlDate::GetRptToDate(st, QDate::currentDate()));
    lblRpt = new QLabel(this);
    lblRpt->setObjectName(QStringLiteral("lblRpt"));
    lblRpt->setWordWrap(true);
    // The cast is unchecked, so the base window's layout must stay a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(lblRpt);
}

void RegisterWindow::clampDate(DateField* field)
{
    const QDate d = LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, field->date());
    // The date is set only when clamping changed it, so a date inside the year leaves the field
    // untouched.
    if (d != field->date())
        field->setDate(d);
}

bool RegisterWindow::checkDates(YearCheck form)
{
    const QDate from = DTPFrDt->date(), to = DTPToDt->date();
    if (form == YearCheck::Common) {
        if (!mdlDate::ValidFinDate(m_st, from)) {
            DTPFrDt->setFocus();
            return false;
        }
        if (!mdlDate::ValidFinDate(m_st, to)) {
            DTPToDt->setFocus();
            return false;
        }
    } else {
        const QDate first = m_st.gdtFrDate, last = m_st.gdtToDate;
        // The first failing test picks the field, and From is tested before To. With a year from
        // 01/04/2023 to 31/03/2024, From 10/05/2023 and To 20/03/2023, EachDate puts the focus on
        // To but DateWise on From.
        DateField* focus = from < first || from > last ? DTPFrDt
                           : to > last                 ? DTPToDt
                           : to < first                ? (form == YearCheck::EachDate ? DTPToDt : DTPFrDt)
                                                       : nullptr;
        if (focus) {
            Msg::validation(QStringLiteral("Out of financial year."));
            focus->setFocus();
            return false;
        }
    }
    // Reached only when both dates passed the year check. Equal dates pass, giving a register of
    // one day, and the focus is not moved here.
    if (from > to) {
        Msg::show({QCoreApplication::applicationName(), QStringLiteral("From Date Should not be Greater than To Date"),
                   Msg::Icon::None, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

bool RegisterWindow::runJob(const RegisterReport::Job& job)
{
    // When the request is not prepared, nothing is run and the label keeps the path of the run
    // before.
    if (!prepareRequest())
        return false;
    RegisterReport::Fill(Cr, m_st, job);
    bool ran = true;
    if (m_options.runBox == RunBox::Printing) {
        // Here the request reports its own failure and only the result comes back; the other two
        // modes catch the ReportError and build the box themselves.
        ran = Cr.runAndReport();
    } else {
        try {
            Cr.run();
        } catch (const ReportError& e) {
            const bool sourceFirst = m_options.runBox == RunBox::ReportingBySource;
            const QString tail = sourceFirst ? ReportError::source() + QStringLiteral(" : ") + e.description()
                                             : e.description() + QStringLiteral(" : ") + ReportError::source();
            Msg::show({QStringLiteral("Informative Message"),
                       QStringLiteral("Reporting : ") + QString::number(e.number()) + QStringLiteral(" : ") + tail,
                       Msg::Icon::Information, Msg::Ok, Msg::Ok});
            ran = false;
        }
    }
    // Set after a failed run too, so the user can see which report file was meant.
    lblRpt->setText(Cr.reportPath());
    return ran;
}

void RegisterWindow::takeArg(const QByteArray&, const QVariant&) {}

void RegisterWindow::takeArgs(const QVariantMap& args)
{
    // takeArg is virtual, and during this class's constructor a call would reach only the empty
    // version above. That is why a derived window makes this call from its own constructor, when
    // its members exist.
    for (auto it = args.constBegin(); it != args.constEnd(); ++it)
        takeArg(it.key().toUtf8(), it.value());
}

void RegisterWindow::takeRequest(const OpenRequest& req)
{
    // Only the values named in the request are replaced; the others keep what an earlier request
    // set.
    takeArgs(req.args);
    // A kind of 0 means none was given: a window opened with kind 4 and brought forward with 0
    // stays at 4.
    if (req.docId)
        m_docId = req.docId;
}

void RegisterWindow::addSelection(const QString& caption, const RegisterLists::Items& items,
                                  std::function<long long(const QString&)> find, const QString& notFound,
                                  bool dropApostrophe)
{
    // The last argument holds references to the members, so addNameList fills them and CmbSelected
    // is valid from here on.
    addNameList({QStringLiteral("fraSelection"), caption, QStringLiteral("OptAll"), QStringLiteral("OptSelected"),
                 QStringLiteral("CmbSelected")},
                items, {fraSelection, OptAll, OptSelected, CmbSelected});
    m_find = std::move(find);
    m_notFound = notFound;
    m_dropApostrophe = dropApostrophe;
    CmbSelected->installEventFilter(this);
    connect(OptAll, &QRadioButton::toggled, this, [this](bool on) {
        // Index -1 also empties the edit text, so no name stays visible beside "All".
        if (on)
            CmbSelected->setCurrentIndex(-1);
    });
}

void RegisterWindow::addPartyOrProduct(bool party)
{
    RegisterLists::Items items;
    // The lists are read under the guard, so after a failed read items is still empty and the
    // window opens with no names to pick.
    ErrorBox::guard(QStringLiteral("(PopCombo) "),
                    [&] { items = party ? RegisterLists::Parties(m_st) : RegisterLists::Products(m_st); });
    AppState& st = m_st;
    addSelection(
        party ? QStringLiteral("Parties") : QStringLiteral("Products"), items,
        [&st, party](const QString& n) {
            return party ? RegisterLists::AccountByName(st, n) : RegisterLists::ProductByName(st, n);
        },
        party ? QStringLiteral("Party Name does not found") : QStringLiteral("Product Name doesn't found"), false);
}

void RegisterWindow::addNameList(const NameListNames& names, const RegisterLists::Items& items, const NameList& c)
{
    using WindowBuild::named;
    c.frame = named<QGroupBox>(this, names.frame, names.caption);
    c.all = named<QRadioButton>(c.frame, names.all, QStringLiteral("All"));
    c.selected = named<QRadioButton>(c.frame, names.selected, QStringLiteral("Selected"));
    c.list = named<QComboBox>(c.frame, names.list);
    c.list->setEditable(true);
    c.list->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& [id, name] : items)
        c.list->addItem(name, id);
    // Adding the first item makes it the current one; -1 undoes that, so no name looks chosen at
    // the start.
    c.list->setCurrentIndex(-1);
    c.list->setEnabled(false);
    c.all->setChecked(true);
    connect(c.selected, &QRadioButton::toggled, c.list, &QWidget::setEnabled);
    auto* options = new QButtonGroup(c.frame);
    options->addButton(c.all);
    options->addButton(c.selected);
    auto* row = new QHBoxLayout(c.frame);
    row->addWidget(c.all);
    row->addWidget(c.selected);
    row->addWidget(c.list, 1);
    body()->addWidget(c.frame);
}

RegisterWindow::Options RegisterWindow::destinationOptions()
{
    Options o;
    o.fileOption = false;
    o.destination = QStringLiteral("Destination");
    return o;
}

RegisterWindow::RegisterWindow(AppState& st, const OpenRequest& req, QWidget* parent, const TableWindow& window)
    : RegisterWindow(st, req, parent, QString::fromLatin1(window.name), QString::fromLatin1(window.caption), [&] {
          Options o = tableOptions(window.dateFormat, window.withFile);
          o.clampOnLeave = window.clampOnLeave;
          return o;
      }())
{
}

RegisterWindow::Options RegisterWindow::tableOptions(const char* dateFormat, bool withFile)
{
    Options o = withFile ? Options() : destinationOptions();
    o.dateFormat = QString::fromLatin1(dateFormat);
    return o;
}

bool RegisterWindow::CmbSelected_Validate()
{
    return resolveTyped(CmbSelected, m_find, m_notFound, QStringLiteral("(Validating) "), m_tag);
}

bool RegisterWindow::resolveTyped(QComboBox* box, const std::function<long long(const QString&)>& find,
                                  const QString& notFound, const QString& errorLabel, QString& tag)
{
    const QString text = box->currentText();
    if (text.trimmed().isEmpty()) {
        tag.clear();
        return true;
    }
    // The id starts at 0, so a lookup that ends in an error leaves the tag at "0" and is handled
    // like a name not found.
    long long id = 0;
    ErrorBox::guard(errorLabel, [&] { id = find(text); });
    tag = QString::number(id);
    if (id != 0)
        return true;
    // The message box can take the focus and cause another FocusOut while it is open; the flag
    // keeps leftInvalid from validating again and stacking boxes.
    m_validating = true;
    Msg::validation(notFound);
    m_validating = false;
    return false;
}

bool RegisterWindow::leftInvalid(QComboBox* box, QEvent* event, const std::function<bool()>& validate)
{
    // The event type is tested first because the cast below holds only for focus events. A popup
    // reason is the list's own drop-down opening, not the user leaving, and a disabled list
    // belongs to "All".
    if (event->type() == QEvent::FocusOut && !m_validating && box->isEnabled() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !validate()) {
        // The focus change is still under way, so the return waits for the event loop. With box as
        // the context, the call is dropped if the list is destroyed first.
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return true;
    }
    return false;
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CmbSelected) {
        // Returning true swallows the key, so the apostrophe never reaches the edit text.
        if (event->type() == QEvent::KeyPress && m_dropApostrophe &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Apostrophe)
            return true;
        // The result is ignored on purpose: the FocusOut still goes on, so the list can finish its
        // own handling before the focus comes back.
        leftInvalid(CmbSelected, event, [this] { return CmbSelected_Validate(); });
    }
    return RegisterReportWindow::eventFilter(watched, event);
}
