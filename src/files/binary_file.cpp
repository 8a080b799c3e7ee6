/*
 * Moves settings between the fields and a 1024-byte pager image. A load copies the bytes into the
 * incoming image, has that accepted and then decodes it into the fields. A save encodes the fields
 * into the outgoing image, seals it and writes it to the file. SaveBinaryFile does not run
 * PrepareSave itself, so a caller has to do that first.
 */
#include "files/binary_file.h"
#include "files/regular_file.h"

#include "base/log_messages.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "files/atomic_write.h"
#include "image/image_buffer.h"
#include "settings/address_rows.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/folders.h"
#include "settings/range_checks.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr qint64 kImageBytes = imagemap::kImageSize;

} // namespace

FileKind KindOfFile(const QString& path)
{
  const QString name = QFileInfo(path).fileName();
  // Only the last dot of the file name counts: "pager.bin.bak" gives ".bak" and so Other, and a
  // dot in a folder's name is not looked at.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
  if (extension == QLatin1String(".csv"))
    return FileKind::Csv;
  if (extension == QLatin1String(".bin") || extension == QLatin1String(".eep"))
    return FileKind::Binary;
  return FileKind::Other;
}

namespace {

Outcome Fail(Fields& f, const QString& line, const QString& reason = {})
{
  f.AppendLog(line);
  return Outcome::Failure(line, reason);
}

Outcome Succeed(Fields& f, const QString& line)
{
  f.AppendLog(line);
  return Outcome::Success(line);
}

} // namespace

Outcome LoadBinaryFile(Fields& f, const QString& path)
{
  QFile file;
  QString reason;
  if (!OpenRegularFile(path, file, &reason))
    return Fail(f, LogMessages[MsgLoadFailed], reason);
  const QByteArray bytes = file.read(kImageBytes);
  file.close();
  return LoadBinaryImage(f, bytes, path);
}

Outcome LoadBinaryImage(Fields& f, const QByteArray& bytes, const QString& source)
{
  // At most 1024 bytes are copied, however long the array is; a shorter one fills only the front
  // and is refused below, before anything is decoded.
  std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), kImageBytes),
            f.image.incoming());
  Method28aClick(f);
  if (bytes.size() < kImageBytes)
    return Fail(f, LogMessages[MsgLoadFailed],
                QStringLiteral("%1 of %2 bytes")
                    .arg(std::max<qsizetype>(bytes.size(), 0))
                    .arg(kImageBytes));
  if (!AcceptIncomingImage(f.image))
    return Fail(f, LogMessages[MsgFileCorrupted]);
  Outcome loaded = Succeed(f, LogMessages[MsgLoadedDataFrom] + source);
  DecodeImage(f, f.image.outgoing()[imagemap::VersionByte.byte]);
  msgtypeChange(f);
  PadAllAddresses(f);
  return loaded;
}

Outcome PrepareSave(Fields& f, bool* numbersOk)
{
  const quint64 mark = f.LogLineCount();
  if (numbersOk) {
    // Each result is kept on its own so that all three checks run: joined directly by &&, an empty
    // BS1 would leave BS3 and contrast uncorrected and unlogged.
    const bool bs1 = Bs1Exit(f);
    const bool bs3 = Bs3Exit(f);
    const bool contrast = ContrastExit(f);
    *numbersOk = bs1 && bs3 && contrast;
  } else if (!Bs1Exit(f) || !Bs3Exit(f) || !ContrastExit(f)) {
    return f.FailureSince(mark);
  }
  // An empty frame field stops the save without a word.
  if (AFrameFieldIsEmpty(f))
    return Outcome::Failure();
  if (!AddressesUnique(f))
    return Fail(f, LogMessages[MsgAddressUsed]);
  PadAllAddresses(f);
  return Outcome::Success();
}

bool AFrameFieldIsEmpty(Fields& f)
{
  for (int n = 1; n <= names::kRows; ++n)
    if (f.edit(names::Frame(n))->text().isEmpty())
      return true;
  return false;
}

Outcome SaveBinaryFile(Fields& f, const QString& path)
{
  // Starts from zeros, so a byte the encoder does not set holds 0 and not what an earlier image
  // left there.
  std::fill_n(f.image.outgoing(), imagemap::kImageSize, uint8_t(0));
  if (Outcome encoded = EncodeImage(f); !encoded)
    return encoded;
  // Set before the seal, so the image is sealed with its version byte already in it.
  f.image.outgoing()[imagemap::VersionByte.byte] = f.PagerFirmwareMajor;
  SealOutgoingImage(f.image);
  const QByteArray bytes(reinterpret_cast<const char*>(f.image.outgoing()), kImageBytes);
  QString reason;
  if (!WriteFileAtomically(path, bytes, &reason))
    return Fail(f, LogMessages[MsgSaveFailed], reason);
  return Succeed(f, LogMessages[MsgSavedDataTo] + path);
}
