/*
 * Keeps every text the configurator shows in its boxes, either as inline constexpr character
 * arrays, which have one definition however many files include them, or as small functions that
 * splice a path or version into a fixed sentence. Plain texts break their lines with a newline
 * character. The indicator texts and the texts meant for rich-text boxes use HTML tags and <br>
 * instead.
 */
#ifndef MESSAGES_H
#define MESSAGES_H

#include <QString>

// The texts the configurator shows in its message, question and information
// boxes, kept together so that the tests can show each one in its box and
// see that it is shown whole. Texts are exact, typos and double blanks
// included: they are the program's own wording.
namespace msg {

// The online check's indicator.
inline constexpr char OffLine[] = "<font color=\"#dc0000\"><b>OFF Line</b></font>";
// The three indicator texts are HTML, each colouring one bold word, so the label that shows them
// must take rich text.
inline constexpr char Checking[] = "<font color=\"#009deb\"><b>Checking...</b></font>";
inline constexpr char OnLine[] = "<font color=\"#00aa00\"><b>ON Line</b></font>";

// Error boxes of the main window.
inline constexpr char NoDeviceFound[] =
    "No UPS monitoring device was found.\nPlease check connection and power source.";
// The two-line error texts below break with a newline character rather than a tag.
inline constexpr char NoReply[] =
    "There is no reply from tolm device.\nPlease check connection and power source.";
inline constexpr char WrongPassword[] = "You entered incorrect password.\nAccess denied.";
inline constexpr char ConfigWrongPassword[] = "Incorrect password.";
inline constexpr char ConfigRefused[] = "ERROR: New configuration wasn't accepted.";
inline constexpr char DefaultsRefused[] = "Error: Default values can't  be set.";
inline constexpr char MonitorFailed[] = "Communication error. Monitor can't be shown.";
inline constexpr char MonitorTimeout[] = "Communication timeout.";
inline constexpr char NewIPRefused[] = "New IP address wasn't set.";
inline constexpr char BadChecksum[] = "Check sum is Incorrect.";
inline constexpr char FirmwareRefused[] = "This firmware can't be uploaded.";
inline constexpr char UploadCancelled[] = "Uploading was canceled by user.";
inline constexpr char DeviceBlocked[] = "Tolm device is blocked,\nYou can't upload new firmware.";
inline constexpr char CrcError[] = "CRC error.";
inline constexpr char PacketTimeout[] = "Timeout to send one packet. Uploading aborted.";
inline constexpr char UploadUnconfirmed[] =
    "Tolm device didn't confirm the uploaded firmware.\nPlease check its firmware version.";

// The path goes in as given, on a line of its own after the word File; the next three functions
// follow the same pattern.
inline QString fileTooLarge(const QString &path)
{
    return "File " + path + "\nis too large to be a firmware file.";
}
inline QString fileUnreadable(const QString &path)
{
    return "File " + path + "\ncan't be read.";
}
inline QString tooMuchData(const QString &path)
{
    return "File " + path + "\ndeclares more data than can be uploaded.";
}
inline QString notFirmware(const QString &path)
{
    return "File " + path + "\nisn't valid firmware file.";
}
// The version follows a line break, after the fixed words.
inline QString wrongDevice(const QString &version)
{
    return "This firmware can't be used with this device.\nFirmware version: " + version;
}

// Error boxes of the other dialogs.
inline constexpr char WrongIP[] = "You entered wrong IP address.";
inline constexpr char WrongOldPassword[] = "You entered incorrect old password.";
inline constexpr char PasswordsDiffer[] = "New passwords doesn't match.";

// The configuration dialog's checks.
inline constexpr char WrongMac[] = "You entered wrong MAC address.";
inline constexpr char WrongEmail[] = "You entered wrong email address.";
inline constexpr char OneEmail[] = "You have to enter at least one email address.";
inline constexpr char WrongSms[] = "You entered wrong SMS number.";
inline constexpr char WrongRing[] = "You entered wrong Ring number.";
inline constexpr char OneNumber[] = "You have to enter at least one number.";

// Questions before a firmware upload.
inline constexpr char UploadQuestion[] =
    "You are going to upload new firmware into Tolm Device.\nAre you sure?";
// Ends the version with a full stop, then asks its question on the next line.
inline QString versionQuestion(const QString &version)
{
    return "Firmware version: " + version + ".\nDo you want continue?";
}

// The upload progress box.
inline QString uploading(const QString &version)
{
    // Rich text: the line break is a tag, and the version is put in as given.
    return "Uploading new Firmware into UPS monitor device.<br>Firmware version: " + version;
}

// Information boxes.
inline constexpr char ConfigAccepted[] =
    "New configuration was accepted.<br>Please wait for Tolm's restart.";
// These information texts use <br>, so they are written for a box that takes rich text.
inline constexpr char DefaultsSet[] = "Default values was set.<br>Please wait for Tolm's restart.";
inline constexpr char ClockSet[] = "Date and time was succefuly set.";
inline constexpr char NewIPAccepted[] =
    "New IP address  was accepted.<br>Please wait for Tolm's restart.";
// Colours its whole text with a font tag; its line break is a newline character inside the tag.
inline constexpr char FirmwareUploaded[] = "<font color=\"#0000aa\">New firware was uploaded.\n"
                                           "Please wait for Tolm's restart.</font>";

} // namespace msg

#endif
