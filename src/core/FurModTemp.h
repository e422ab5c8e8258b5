// Type code of a document kind, as the stock and voucher registers print it.
#pragma once

#include <QString>

namespace FurModTemp {

// "PURC", "SALE", "MRNS", "DLCH", "SLRT", "PRRT", "RCPT", ... for a document
// kind; "" for a kind with no code.
QString DocTypeCode(int docId);
QString GetDocType(int docId);

}  // namespace FurModTemp
