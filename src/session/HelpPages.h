// The start-up check of the help pages: a sum of CRC-16/XMODEM values of the
// unpacked pages, compared with the sum stored in "hlp.crc"; a difference
// unpacks the help archive again.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace krvvu {

class Prompter;

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final xor.
uint16_t Crc16Xmodem(QByteArrayView data);

// The CRC values of every "*.html" file of the folder (not its subfolders),
// added as integers; a file that cannot be read adds nothing.
int64_t HelpPagesSum(const QString& helpFolder);

// The first line of the check file as a number; -1 when the file is
// missing, empty, unreadable or holds no number.
int64_t ReadStoredHelpSum(const QString& checkFile);

// When the stored sum differs from the pages' sum, or that sum is 0: unpacks
// "html.gde" of the user data folder into the help folder, sums again and
// writes the sum into "hlp.crc". True when the archive was unpacked.
bool CheckHelpPages(const QString& userDataFolder, const QString& helpFolder, Prompter& prompter);

}  // namespace krvvu
