// Headers of the older document kinds (purchase voucher, goods received note,
// delivery challan, sales return) and the footer of goods received notes and
// challans, shared by the first family of text bill layouts. A layout gives
// the labels of their error boxes and may replace the column caption lines
// and the footer's total line.
#pragma once

#include "printing/layouts/TextBillEngine.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace TextBill {

struct FirstFamilyLabels {
    QString rHeadSR;
    QString rHeadG;
    QString rHeadD;
    QString rHeadP;
    QString rFootGD;
};

// The labels that most layouts give these blocks.
FirstFamilyLabels PrintLabels();

class FirstFamily : public Engine {
protected:
    FirstFamily(AppState& st, Params params, FirstFamilyLabels labels);

    void PrintRHeadSR() override;
    void PrintRheadG() override;
    void PrintRHeadD() override;
    void PrintRHeadP() override;
    void PrintRFooterGD() override;
    // A continued page of a purchase, goods-received note or challan: the
    // title, the company and the column captions.
    void continuedHeader() override;

    // The column caption line that closes a header between two rules; the
    // challan header takes the condensed one.
    virtual QString columnCaptions(bool challan) const;
    // First line of the goods-received and challan footer.
    virtual QString footerTotalLine() const;

    // The party of the document (Act1Id): name and address row.
    struct Party {
        QString name;
        bool hasDet = false;  // an ActDet row was read
        QString add1, add2, add3, city, pin;
        QString bstNo, cstNo, exRegNo;
    };
    Party readParty(const QString& label) const;
    Party readParty(const QString& label, long long actId) const;
    // " " + MAdd1, " " + MAdd2, " " + MCity + " - " + MPin.
    static QStringList addressLines(const Party& p);

    // Line forms: two blanks, left text in 38, two blanks, caption in 18,
    // the separator and the value in 18.
    static QString pair(const QString& left, const QString& caption, const QString& value,
                        const QString& separator = QStringLiteral(": "));
    static QString left(const QString& text);
    static QString rulePair(const QString& caption, const QString& value);
    static QString blankPair(const QString& caption, const QString& value,
                             const QString& separator = QStringLiteral(": "));

    QString companyLine() const;  // double width, condensed, the company name
    QString cityText() const;
    QString phoneText() const;
    // The empty line, the title after `blanks` blanks, a rule and the company.
    void writeTitle(int blanks, const QString& title);
    void writeColumnCaptions(bool challan);
    // The double-width title of a sales page: a cash or credit tax invoice,
    // a purchase return; none for other kinds.
    void writeSalesTitle();
    // Jurisdiction and signatory, then the company name, at normal pitch.
    void writeSignature();
    // The invoice footer's close: a rule, the words on two lines, the
    // sales-tax numbers, the drug licence with the company, the jurisdiction,
    // a rule, then the bottom margin's empty lines.
    void writeClose();

    // The net and its words: the printed lines' amounts and the bill's
    // stored footer, as the bill's amount is made up.
    void computeNet();

    double dblTotQty = 0;
    double dblTotAmt = 0;
    double dblNetAmt = 0;
    QString strAmtWords;

private:
    // Lines 1 to 7 of the sales-return layout with the title of `kind`.
    void writeOpening(int kind);
    // "Consignee", the party and its address, then the column captions.
    void writeConsignee(const Party& p);
    FirstFamilyLabels m_labels;
    // The party and whether it is a cash account, read once a print: every
    // page's header shows them, and each read is a round trip on the server.
    mutable QHash<long long, Party> m_parties;
    std::optional<bool> m_cashParty;
};

// Column header A (normal pitch) and B (condensed) of the first family.
QString ColumnHeaderA();
QString ColumnHeaderB();

}  // namespace TextBill
