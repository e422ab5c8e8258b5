// What a document is known by, as records of several steps carry it.
#pragma once

#include <QDate>
#include <QString>

// Its kind, prefix, number and date.
struct DocRef {
    int docId = 0;
    QString docPref;
    long long docNo = 0;
    QDate docDate;
};

// A voucher's header as its lines and postings name it: its key too.
struct VoucherRef : DocRef {
    long long file1Id = 0;
};
