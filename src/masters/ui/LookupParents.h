// What the pickers write back into the window that opened them: a calling
// window carries these members by deriving from the matching struct.
#pragma once

#include <QDate>
#include <QString>

// Callers of the product picker frmSelectPrd and the quick add FrmProductAddMaster.
struct PrdSelParent {
    virtual ~PrdSelParent() = default;
    long long lngSelPrdId = 0;
    QString strselPrdName;
    QString strSelPrdCode;
    long long lngSelUnitId = 0;
};

// Callers of the bill picker frmSrchBill: the period of their date pickers
// and the chosen bills' ids, comma-separated.
struct SrchBillParent {
    virtual ~SrchBillParent() = default;
    QString strSpId;
    virtual QDate SrchFrDate() const = 0;
    virtual QDate SrchToDate() const = 0;
};

// The stock adjustment windows frmSearchStk hands the chosen document to.
struct StkDocParent {
    virtual ~StkDocParent() = default;
    long long lngSF1Id = 0;
};
