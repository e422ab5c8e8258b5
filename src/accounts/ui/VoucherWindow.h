// The frame of the voucher windows (receipt, payment, journal, debit and
// credit note, cash deposit and withdrawal): prefix and number with the
// series buttons, date, cost centre, the kind's header fields, the line grid,
// narration and the command bar. One class configured by the kind table; a
// new instance per menu click.
#pragma once

#include "accounts/VoucherFrame.h"
#include "accounts/VoucherSave.h"
#include "core/AppState.h"
#include "printing/PrintRequest.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <array>
#include <functional>

struct OpenRequest;
class DateField;
class VoucherGrid;

class VoucherWindow : public QWidget {
    Q_OBJECT
public:
    // Opens on the stored voucher openId (its File1Id), if any.
    VoucherWindow(AppState& st, int docId, QWidget* parent = nullptr, long long openId = 0);
    ~VoucherWindow() override;

    // Registers the windows of the kinds by their names.
    static void registerAll();

    const VoucherFrame::Kind& kind() const { return m_kind; }
    VoucherFrame::State state;
    long long& lngFile1Id = state.lngFile1Id;

    // --- procedures
    void InitControls();
    void FillLists();
    void ResetVoucher();
    void ShowNarrationList();
    void Showing();
    // The prefix (0) or number (1) box left; false keeps the focus there.
    bool TxtDocNo_Validate(int index);
    void cmdVchr_Click(int index);
    void cmdUp_Click();
    void cmdDown_Click();
    bool SaveVoucher();
    bool ConfirmLinkedDelete();
    void ValidateDate();
    bool cboCost_Validate();
    bool txtActCode_Validate();
    bool cmbActName_Validate();
    bool txtBnkCode_Validate();
    bool cmbBnkName_Validate();
    void txtAmt_Validate();

    // The search dialog of the kind: the File1Id picked, 0 when none
    // (tests replace it).
    std::function<long long(int docId)> searchVoucher;
    // The print dialog of the voucher (tests replace it).
    std::function<void(const PrintRequest&)> printVoucher;
    // The last voucher saved, as Save & Print hands it to the print.
    PrintRequest savedPrint;
    // The bill-wise dialog after a save (tests replace it).
    VoucherSave::BillWiseDialog billWiseDialog;

    // --- controls
    std::array<QLineEdit*, 2> txtDocNo{};
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    DateField* dtpDate = nullptr;
    QComboBox* CboCost = nullptr;
    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbActName = nullptr;
    QComboBox* cmbCrDr = nullptr;
    QLineEdit* txtAmt = nullptr;
    QLineEdit* txtChqNo = nullptr;
    DateField* dtpCheque = nullptr;
    QLineEdit* txtBnkCode = nullptr;
    QComboBox* cmbBnkName = nullptr;
    QComboBox* cboBnkList = nullptr;
    QLineEdit* txtChq = nullptr;
    QLabel* lblBalance = nullptr;
    VoucherGrid* grid = nullptr;
    QTableView* Fg = nullptr;
    QLineEdit* txtRmk = nullptr;
    QComboBox* cmbRmk = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblDrTotal = nullptr;
    QLabel* lblMsg = nullptr;
    std::array<QPushButton*, 9> cmdVchr{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

    // What a kind adds to the frame, called after the frame's own work (not
    // yet while the frame's constructor runs: the kind sets itself up).
    // The window is idle again (cleared, no voucher shown).
    virtual void afterReset() {}
    // A stored voucher has been read and shown.
    virtual void afterShowing(const Voucher::Record& /*rec*/) {}
    // A new voucher (newVoucher) or the edit of the shown one begins.
    virtual void afterEntering(bool /*newVoucher*/) {}
    // The save's input before it is checked and written.
    virtual void addToSave(VoucherSave::Input& /*in*/) {}
    // Puts the kind's own widget where the frame leaves room for a grid
    // (kinds without the line grid).
    void setKindArea(QWidget* w);

private:
    void build();
    void Form_Load();
    void setIdle();
    void setNewVoucher();
    void editVoucher();
    void deleteVoucher();
    void searchCommand();
    void printCommand();
    void browse(bool up);
    void reloadNumber();
    void showTotals();
    // The voucher's amount: the typed one, or the grid's total.
    double voucherTotal() const;
    void setCost(long long costId);
    void setChequeFields(bool bank);
    void clearHeaderAccount();
    // The account of the field (a VoucherAccounts::Field) typed as code or
    // name: 0 when none (its box shown), -1 when the look-up failed (shown).
    long long findAccount(int field, bool byCode, QLineEdit* box, const QString& text);
    // Edit and Delete: the super-user rule and the edit/delete password.
    bool mayEditOrDelete(const QString& label);
    // Made from a sales bill (receipt, journal).
    bool fromSalesBill() const;
    // Takes the header account after a look-up: false after a refusal.
    bool takeHeaderAccount(long long actId, bool byCode);
    void showBank(long long actId);
    void focusField(const QString& field, int row);
    VoucherSave::Input saveInput() const;
    void keepFocus(QWidget* w);
    bool isValidating(QObject* field) const;
    bool validateField(QObject* field);

    // The line grid (kinds with one).
    QWidget* gridBuild();  // the widget the layout holds
    void gridReset();
    void gridShow(const Voucher::Record& rec);
    QList<VoucherSave::Line> gridLines() const;
    void gridEditable(bool on);
    void gridSourceEdit(bool onlyAmount);
    void gridHeaderAccount(long long actId);
    void gridHeaderSide(const QString& side);  // the journal's: the lines take the other
    void gridFocusRow(int row);
    double gridCreditTotal() const;
    double gridDebitTotal() const;
    double gridTotal() const;  // column 4

    AppState& m_st;
    const VoucherFrame::Kind& m_kind;
    const long long m_openId;  // the voucher to open on, 0 none
    QWidget* m_gridHost = nullptr;
    QVBoxLayout* m_kindArea = nullptr;  // room for a kind's widget (kinds without the line grid)
    bool m_busy = false;                // a command is moving the focus or filling fields itself
    bool m_closeAnswered = false;       // Close asked its own question
};
