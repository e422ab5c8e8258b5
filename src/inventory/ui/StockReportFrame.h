// What the stock report windows share: the filter controls and their checks
// (dates clamped into the year, product by code or name, godown all or one,
// report unit), the destination, the progress bar, the report request and
// the window's run of its work table, which Ok replaces and closing deletes.
// Each window builds the controls it has and adds its own.
#pragma once

#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "stock/StockLedger.h"
#include "stock/StockMath.h"
#include "stock/StockValuation.h"
#include "core/ReportRun.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class DateField;
class ProductTreeSelector;

class StockReportFrame : public ReportWindow {
    Q_OBJECT
public:
    ~StockReportFrame() override;

    long long runId() const { return m_runId; }
    // The ids the product and godown boxes found (0: none, all godowns).
    long long prdId() const { return m_prdId; }
    int gdnId() const { return int(m_gdnId); }
    // The sub group the group box found (0: none).
    long long prdGrpId() const { return m_prdGrpId; }
    // The supplier the source box found (0: none).
    long long sourceId() const { return m_sourceId; }
    // The closing-stock filter chosen, its comparison and its quantity.
    StockMath::StockFilter stockFilter() const;
    StockMath::Compare stockCompare() const;
    double filterQty() const;
    // The basis of the "Calculate Value By" option chosen.
    StockValuation::Basis basis() const;
    // The stock ledger of the product, the dates, the godown and the unit chosen.
    StockLedger::Choice ledgerChoice() const;

    bool txtPrdId_Validate();
    bool cboProduct_Validate();
    // Shows "Search Product" and puts the product chosen there (none when it
    // was cancelled) into the code and name boxes.
    void cmdAdvSrchPrd_Click();
    bool CboGdn_Validate();
    bool cmbPrdGrp_Validate();
    bool cmbSource_Validate();
    // Sets a date left outside the year to its first or last day, saying so.
    void clampDate(DateField* field);

    // Both dates valid for the company, the focus on the first that is not
    // (after its message).
    bool datesValid();
    // The checks of Ok shared by the ledger windows: product (when the window
    // has one), godown, dates. False after the message.
    bool Validating();

    DateField* dtpStartDate = nullptr;
    DateField* dtpEndDate = nullptr;
    QLineEdit* txtPrdId = nullptr;
    QComboBox* cboProduct = nullptr;
    QPushButton* cmdAdvSrchPrd = nullptr;
    QRadioButton* OptGdn0 = nullptr;  // "All"
    QRadioButton* OptGdn1 = nullptr;  // "Selected"
    QComboBox* CboGdn = nullptr;
    QRadioButton* OptPrd0 = nullptr;  // "All"
    QRadioButton* OptPrd1 = nullptr;  // "Selected"
    QComboBox* cmbPrdGrp = nullptr;
    QComboBox* cmbSource = nullptr;
    QGroupBox* FrVal = nullptr;
    QList<QRadioButton*> OptVal;  // "Last Purchase Rate" ...
    QComboBox* CboUnit = nullptr;
    QList<QRadioButton*> optStk;  // zero, non-zero, all, filter quantity
    QComboBox* CboComp = nullptr;
    QLineEdit* TxtQty = nullptr;
    QProgressBar* PrgBar = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;      // cmdCancel where the window names it so
    ProductTreeSelector* tree = nullptr;  // the tree windows' product tree
    QLabel* Picture1 = nullptr;           // the tree statements' "Please Wait" picture

protected:
    StockReportFrame(AppState& st, QWidget* parent, const QString& name, const QString& title,
                     const ReportRun::Table& table);

    // Control builders; each adds its frame or row to the layout.
    void addDates(QBoxLayout* into, const QString& endCaption = QStringLiteral("End Date :"));
    // The product code and name boxes with the search button of that caption.
    void addProduct(QBoxLayout* into, const QString& searchCaption = QStringLiteral("&Advance Search"));
    QGroupBox* godownFrame(const QString& allName = QStringLiteral("OptGdn0"),
                           const QString& selName = QStringLiteral("OptGdn1"));
    // An "All" / "Selected" frame with its list of named ids: "All" disables
    // the list and sets *id to 0.
    struct ChoiceFrame {
        QGroupBox* frame;
        QRadioButton* all;
        QRadioButton* sel;
        QComboBox* list;
    };
    ChoiceFrame choiceFrame(const QString& caption, const QString& allName, const QString& selName,
                            const QString& listName, const QList<QPair<long long, QString>>& items, long long* id);
    // "Product Group": "All" or "Selected" with the company's sub groups;
    // step labels an error of the sub group's look-up.
    QGroupBox* productGroupFrame(const QString& step = QStringLiteral("(PrdGrp Validating) "));
    // The product named in the list of a product "All" / "Selected" frame:
    // its id into *id (0 for an empty name); a name that is no product says
    // so and keeps the focus there.
    bool validateProductName(QComboBox* list, long long* id);
    void addUnit(QBoxLayout* into);
    // The closing-stock filter: the four options of these captions (the third,
    // all products, chosen) and "Equal To", "Less Than", "Greater Than" with a
    // whole quantity, which only the fourth enables.
    QGroupBox* stockFilterFrame(const QStringList& captions);
    // "Product Source ": the suppliers of PrdSource.
    void addSource(QBoxLayout* into);
    // "Calculate Value By" with the first `bases` of "Last Purchase Rate",
    // "Last Sales Rate", "As Per Master Purchase Rate", "As Per Master Sales
    // Rate" and "Last Revised Purchase Rate"; the first chosen.
    QGroupBox* valueFrame(int bases);
    // The numbered destination frame with the "File Name :" box.
    void addDestinationWithFile(QBoxLayout* into, const QStringList& captions = {});
    // "&Screen", "&Printer", "&File" with the "File Name" box, which only
    // "File" enables when fileOnly.
    void addFileDestination(QBoxLayout* into, bool fileOnly);
    // The product "All" / "Selected" frame (OptAll, OptSelected, CmbSelected)
    // over the company's products; step labels an error of their look-up.
    ChoiceFrame productChoice(QBoxLayout* into, const QString& step, long long* id);
    QGroupBox* destinationFrame(const QStringList& captions = {});
    void addFileRow(QBoxLayout* into, const QString& caption);
    // The same with the options named OptDest0 to OptDest2.
    QGroupBox* numberedDestination(const QStringList& captions = {});
    void addButtons(QBoxLayout* into, const QString& cancelName = QStringLiteral("cmdCancel"),
                    const QString& cancelCaption = QStringLiteral("&Cancel"));
    // The same with the closing button named cmdClose (cmdCancel and
    // cmdClose both); Ok runs ok when given.
    void addCloseButtons(QBoxLayout* into, const QString& caption, const std::function<void()>& ok = nullptr);
    // A from and a to date as rows of form, starting on the year's first day
    // and today and kept inside the year.
    void addDatePair(QFormLayout* form, DateField*& from, const QString& fromName, const QString& fromCaption,
                     DateField*& to, const QString& toName, const QString& toCaption);

    // The godown part of a heading: "  For Godown : " and its name, or
    // "  For All Godowns".
    QString godownHeading() const;
    // " + '...'" form of the same, as the formulas extend the date text.
    QString godownFormula() const;
    // Formula 0 of the ledgers: "DateValues = 'From date : ..." with the
    // dates of the window and the godown part.
    QString dateValuesFormula() const;
    // The same without the godown part.
    QString dateValues() const;

    // A fresh report request on the window's run, maximised, to the chosen
    // destination. "File" writes to the name typed in fileName (when the
    // window has that box; else the caller names the file) and refuses an
    // empty one: false after the message.
    bool startRequest(QLineEdit* fileName);
    // The tree statements' foot of their right column: the picture that says
    // the report is being made (Picture1) and the buttons with Close; Ok
    // runs ok when given.
    void addPictureAndClose(QBoxLayout* right, const std::function<void()>& ok = nullptr);
    // The tree statements' start of Ok: the source box checked when it has
    // the focus, then the window's checks; "Generating Report. Please Wait
    // ..." in the picture and the progress bar shown. False after a check's
    // message.
    bool startTreeOk(const std::function<bool()>& checks);
    // Ok's run: the build with the progress bar shown, then a request on the
    // "File Name" box; false when either fails.
    bool buildAndRequest(const std::function<bool()>& build);
    // The window's checks, then the build with the progress bar shown (hidden
    // again when the build fails; the report's run hides it). False when
    // either fails.
    bool checkAndBuild(const std::function<bool()>& checks, const std::function<bool()>& build);
    // The ledgers' start of Ok: the same, then a request on the run.
    bool startLedger(const std::function<bool()>& checks, const std::function<bool()>& build);
    // The report file "\\<name>.rpt", or its twin "\\<name>SQL.rpt" on the
    // server; the embedded back end also gets the password and the data files.
    void setReportFile(const QString& name, bool server, const QStringList& dataFiles);
    // The ledgers' end of a request: "File" writes the document file of that
    // name in the program folder, formula 0 the dates and godown, formulas 1
    // to 5 the company's; then the report runs (through send when given) and
    // the progress bar hides.
    void runLedgerReport(const QString& docFile, const std::function<void()>& send = {});
    // The tree ledgers' Ok: the checks and the build, then on the screen the
    // list window openList makes (shown modal and returned), else the run
    // through "RptStkLdgrTree" in the report window or the file "StkLdgr.doc",
    // under the heading given (empty: the report's own), sent by send when
    // given (else over the window's run).
    QWidget* ledgerTreeOk(const std::function<bool()>& build, const std::function<QWidget*()>& openList,
                          const QString& heading = {}, const std::function<void()>& send = {});
    // The tree ledgers' layout: the product tree at the left; the dates, the
    // godown and the unit (unit first unless godownFirst) and the destination
    // at the right; Ok and Cancel below.
    void treeLedgerLayout(bool godownFirst);
    // The two columns of the tree statements: at the left the dates, the
    // product tree, the source, the godown and the unit; the window adds its
    // options below them and in the right one.
    struct Columns {
        QVBoxLayout* left;
        QVBoxLayout* right;
    };
    Columns treeColumns();
    // Formulas 1 to 5: the company's name, address lines, city and PIN.
    void setCompanyFormulas();
    // A text inside a formula's quotes.
    static QString quoted(QString text);

    // Replaces the window's run by one of these rows; false after the box.
    bool replaceRun(const QString& label, const QList<QVariantList>& rows);
    // Builds the rows under the error guard, shows their count on the
    // progress bar and writes them as the window's run; false after an error.
    bool populateRun(const QString& label, const std::function<QList<QVariantList>()>& build);
    // The same through the window's own writing, given the last run's id and
    // giving the new one.
    bool replaceRunWith(const QString& label, const std::function<long long(Connection&, long long)>& replace);
    void deleteRun(const QString& label);
    // Deletes the rows of a run; a window whose run spans more tables adds them.
    virtual void deleteRunRows(Connection& cn, long long runId);
    Connection& workDb() const;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window is closing, or its Cancel took the focus: a box left then
    // is not checked, so that an unknown code never keeps the window open.
    bool leaving() const;

    // The titles of "Please select Godown" and "Please select a product for Ledger".
    QString godownTitle = QStringLiteral("Message..");
    QString productTitle = QStringLiteral("Message..");
    // The refusal of a start date after the end date.
    QString dateOrderText = QStringLiteral("Start Date should not be greater than end date");
    QString dateOrderTitle = QStringLiteral("Billing..");

private:
    // The id of the name typed in the list (0 for none); a name that finds
    // nothing says notFound and keeps the focus there.
    bool nameToId(QComboBox* list, long long* id, const QString& step,
                  const std::function<long long(const QString&)>& find, const QString& notFound,
                  const QString& title = QStringLiteral("Validation Message"));
    void refuse(const QString& text, QWidget* focus, const QString& title = QStringLiteral("Validation Message"));

    const ReportRun::Table& m_table;
    long long m_runId = 0;
    long long m_prdId = 0;
    long long m_gdnId = 0;
    long long m_prdGrpId = 0;
    long long m_sourceId = 0;
    QString m_prdGrpStep;
    bool m_validating = false;
    bool m_closing = false;
};

// The batch windows: the product "All" / "Selected" frame at the top of the
// window's column, the batch number and its expiry (empty for none), the
// zero-stock box and their checks.
class BatchReportFrame : public StockReportFrame {
    Q_OBJECT
public:
    bool CmbSelected_Validate();

    QRadioButton* OptAll = nullptr;
    QRadioButton* OptSelected = nullptr;
    QComboBox* CmbSelected = nullptr;
    QLineEdit* txtSrNo = nullptr;
    DateField* DTPDate = nullptr;  // expiry; empty for none
    QCheckBox* ChZeroStk = nullptr;

protected:
    // step labels an error of the products' look-up.
    BatchReportFrame(AppState& st, QWidget* parent, const QString& name, const QString& title,
                     const ReportRun::Table& table, const QString& step);

    // The window's column, the product frame in it.
    QVBoxLayout* column() const { return m_column; }
    // "Show Product with &zero stock", made where the window's tab order has it.
    QCheckBox* makeZeroStock();
    // The product chosen; 0 for all.
    long long chosenProduct() const;
    // A product when "Selected" is chosen, a batch number when an expiry is
    // given; false after the message.
    bool batchChecks();

private:
    QVBoxLayout* m_column = nullptr;
    long long m_batchPrdId = 0;
};
