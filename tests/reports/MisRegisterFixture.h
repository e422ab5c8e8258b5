// The register fixture's July with areas, salesmen and patients worked out
// by hand: bill 1 (City Hospital, 12 units) in North by Ravi for Mr. O'Brien;
// bill 2 (D'Souza Medicals, a cash bill, 5 units) in South by Sunil for Asha,
// sent to Nagpur; bill 3 (City Hospital, 4 units) without an area, by Ravi,
// for Asha; the August bill in North by Ravi.
#pragma once

#include "reports/SalesRegisterFixture.h"

class MisRegisterFixture : public SalesRegisterFixture {
protected:
    void SetUp() override
    {
        SalesRegisterFixture::SetUp();
        if (IsSkipped())
            return;
        insertRow(mst(), QStringLiteral("AreaMst"), {{"AreaId", 1}, {"NewId", st().gintNewId}, {"AreaName", "North"}});
        insertRow(mst(), QStringLiteral("AreaMst"), {{"AreaId", 2}, {"NewId", st().gintNewId}, {"AreaName", "South"}});
        TestAccount(mst()).id(6001).newId(st().gintNewId).name(QStringLiteral("Ravi")).grpId(23).insert();
        TestAccount(mst()).id(6002).newId(st().gintNewId).name(QStringLiteral("Sunil")).grpId(23).insert();
        struct Bill {
            int no;
            const char* area;
            long long salesman;
            const char* patient;
        } bills[] = {{1, "1", 6001, "Mr. O'Brien"}, {2, "2", 6002, "Asha"}, {3, "", 6001, "Asha"}, {4, "1", 6001, ""}};
        for (const Bill& b : bills) {
            const long long id = spId(b.no);
            yr().exec(QStringLiteral("UPDATE SP SET RemvTime = ?, SManId = ? WHERE SPId = ?"),
                      {QString::fromUtf8(b.area), b.salesman, id}, QStringLiteral("fixture"));
            insertRow(yr(), QStringLiteral("PatInfo"),
                      {{"PatInfoId", b.no}, {"SPId", id}, {"PatName", QString::fromUtf8(b.patient)}});
        }
        yr().exec(QStringLiteral("UPDATE SP SET Act1Id = 1, Destination = ? WHERE SPId = ?"),
                  {QStringLiteral("NAGPUR"), spId(2)}, QStringLiteral("fixture"));
    }
    // The wholesale bill of that number.
    long long spId(int no)
    {
        return yr()
            .value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 93 AND DocNo = ?"), {no},
                   QStringLiteral("fixture"))
            .toLongLong();
    }
    // Label and quantity of each footer line of the shown report, "|" between.
    std::string footers(int qtyColumn)
    {
        QStringList out;
        for (const ReportPage& p : shown->pages)
            for (const ReportLine& l : p.lines)
                if (l.kind == ReportLine::Kind::GroupFooter) {
                    // The label stands in a column before the first total.
                    QString label;
                    for (int i = 0; i < qtyColumn && label.isEmpty(); ++i)
                        label = l.cells.value(i).trimmed();
                    out << label + QLatin1Char('=') + l.cells.value(qtyColumn).trimmed();
                }
        return joined(out);
    }
    static std::string joined(const QStringList& l) { return l.join(QLatin1Char('|')).toStdString(); }
};
