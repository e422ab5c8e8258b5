// Texts read from files that other programs wrote (exchange files and the
// like), whose encoding nobody recorded.
#pragma once

#include <QByteArray>
#include <QString>

namespace ForeignText {

// The bytes as text: UTF-8 (a leading BOM dropped), UTF-16 when a BOM says
// so, else Windows-1252, the code page the shops' older programs write.
QString decode(const QByteArray& bytes);

}  // namespace ForeignText
