/*
 * Builds a print request, its amount already in words.
 */
#include "printing/PrintRequest.h"

#include "printing/mdlTextPrint.h"

PrintRequest PrintRequest::of(int docId, long long spId, double net)
{
    // Filled by position, so the struct's field order matters.
    return {docId, spId, mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords)};
}
