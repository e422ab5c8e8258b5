// "Form1": the party-wise register of one kind as a list, one party at a
// time, stepped through with "&Previous" and "&Next", printed as text or in
// graphics. It takes the period, the party and the destination of the
// party-wise register window as they stand when it opens.
#pragma once

#include "printing/ui/ReportListWindow.h"
#include "reports/PartyWiseList.h"

#include <QDate>

class RptPhPrtyWse;

class frmPhPrtyWseSQL : public ReportListWindow {
    Q_OBJECT
public:
    // What the window takes from the party-wise register window.
    struct Choice {
        QDate from, to;
        bool allParties = true;
        long long partyId = 0;   // the party chosen from the list; 0: none
        bool toPrinter = false;  // the window stays hidden and prints every party
    };
    static Choice ChoiceOf(const RptPhPrtyWse& register_);

    explicit frmPhPrtyWseSQL(AppState& st, QWidget* parent = nullptr);
    ~frmPhPrtyWseSQL() override;

    // Sets the kind's columns and title, stores the parties and shows the
    // first one; with the printer chosen, prints every party instead.
    void Open(const Choice& c);
    void SetColumns();
    void OpenParties();
    // Fills the list with one party's bills and totals.
    void ShowParty(long long actId);
    void btnNext_Click();
    void btnPre_Click();
    // The list of each party of the set printed in turn, in the mode chosen.
    void PrintParties();

    int intDecide = 0;
    int intPrtyOpt = 1;
    long long lngPrtyId = 0;
    long long runId() const { return m_runId; }
    const PartyWiseList::Kind& kind() const { return m_kind; }

    QLabel* lbltitle = nullptr;
    QLabel* lblParty = nullptr;
    QTreeWidget* lvwName = nullptr;
    QRadioButton* OptTxtMode = nullptr;
    QRadioButton* OptGrphMode = nullptr;
    QPushButton* btnPre = nullptr;
    QPushButton* btnNext = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showRows(const QString& name, const QList<PartyWiseList::Bill>& bills);
    void printShown();

    PartyWiseList::Kind m_kind;
    QDate m_from, m_to;
    bool m_toPrinter = false;
    long long m_runId = 0;
    QList<PartyWiseList::Party> m_parties;
    int m_pos = -1;  // the party shown; -1 before the first, size() past the last
};
