// What a document window hands its print dialog: the kind of the document,
// the saved document and its amount in words. The window passes it with the
// dialog it opens rather than leaving it in AppState for the dialog to find.
#pragma once

#include <QString>

struct PrintRequest {
    int docId = 0;       // document kind
    long long spId = 0;  // the saved document (SP.SPId)
    QString amtWords;    // its amount in words, as the report's RIW line shows it

    bool operator==(const PrintRequest&) const = default;

    // The document of that kind with its net amount in Indian words.
    static PrintRequest of(int docId, long long spId, double net);
};
