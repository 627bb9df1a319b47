/*
 * Moves one configuration block between the device's bytes and this dialog's form. SetData copies
 * a received block into blockBuffer, RawRead parses it and ShowValues fills the widgets through
 * the member-pointer tables below. formValues reads the same tables back, RawWrite packs them with
 * the coded password into blockBuffer, and GetData copies the packed bytes out. A failed pack
 * keeps the dialog open on the field to correct.
 */
#include "config.h"

#include "formsupport.h"
#include "messageerr.h"
#include "newpas.h"
#include "texthelpers.h"
#include "windowfit.h"

#include <QRegularExpressionValidator>

#include <algorithm>

using namespace configblock;

namespace {

// Which line edit shows which field of the block.
struct LineField {
    Field field;
    QLineEdit *Ui::Config::*edit;
};

// ShowValues and formValues both walk this table, so a row added here is both shown and written.
// Every field a pack check can send the user back to has a row here.
const LineField LineFields[] = {
    {DeviceIP, &Ui::Config::lineEditN_IP},
    {Netmask, &Ui::Config::lineEditN_Mask},
    {Gateway, &Ui::Config::lineEditN_GW},
    {StationName, &Ui::Config::lineEditN_Name},
    {SmtpServer, &Ui::Config::lineEditS_IP},
    {MailDomain, &Ui::Config::lineEditS_domain},
    {Sender, &Ui::Config::lineEditS_email},
    {Recipient1, &Ui::Config::lineEditUET1},
    {Recipient2, &Ui::Config::lineEditUET2},
    {SmsNumber1, &Ui::Config::lineEditU_SMSN1},
    {SmsNumber2, &Ui::Config::lineEditU_SMSN2},
    {SmsTextNoPower, &Ui::Config::lineEditSMStextKO},
    {SmsTextPower, &Ui::Config::lineEditSMStextOK},
    {RingNumber1, &Ui::Config::lineEditRing1},
    {RingNumber2, &Ui::Config::lineEditRing2},
    {TrapAddress, &Ui::Config::lineEditTrap1},
    {TrapPassword, &Ui::Config::lineEditU_pass},
    {SecurityMac1, &Ui::Config::lineEditSecMac},
    {SecurityIP1, &Ui::Config::lineEditSecIP},
    {SecurityMac2, &Ui::Config::lineEditSecMac2},
    {SecurityIP2, &Ui::Config::lineEditSecIP2},
    {SecureTrapAddress, &Ui::Config::lineEditSNMPIP},
    {SecureTrapPassword, &Ui::Config::lineEditSTpass},
    {DeviceMac, &Ui::Config::lineEditMac},
};

// Which check box shows which 0/1 field; the same two loops walk it, so a row added here is both
// shown and written.
struct FlagField {
    Field field;
    QCheckBox *Ui::Config::*box;
};

const FlagField FlagFields[] = {
    {SmsOnPowerBack, &Ui::Config::checkBoxSMS_ON},
    {RingOnPowerBack, &Ui::Config::checkBoxRing_ON},
    {Conversion, &Ui::Config::checkBoxConv},
    {Ups1, &Ui::Config::checkBoxUPS1},
    {Ups2, &Ui::Config::checkBoxUPS2},
    {Ups3, &Ui::Config::checkBoxUPS3},
    {Ups4, &Ui::Config::checkBoxUPS4},
    {SecureTrap, &Ui::Config::checkBoxSecTrap},
};

// Bit 0 upwards of the actions byte.
QCheckBox *Ui::Config::*const ActionBoxes[] = {
    &Ui::Config::checkBoxA1,
    &Ui::Config::checkBoxA2,
    &Ui::Config::checkBoxA3,
    &Ui::Config::checkBoxA4,
};

// Twice ReceivedLength. RawWrite zeroes all of it before packing 617 bytes, so the bytes past
// WrittenLength, including the firmware version at offset 623, then read as 0.
const int BlockBufferSize = 2048;

} // namespace

// The modal argument is ignored. init runs last because it attaches validators to widgets that
// setupUi creates.
Config::Config(QWidget *parent, const char *name, bool, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "Config");
    // Modal whatever the creator asks: it edits the block of one command.
    setModal(true);
    setupUi(this);
    // The group boxes keep their contents at the top when they grow.
    for (QLayout *inner : {static_cast<QLayout *>(emailRow), static_cast<QLayout *>(gsmColumn),
                           static_cast<QLayout *>(trapRow), static_cast<QLayout *>(actionsRow),
                           static_cast<QLayout *>(conversionGrid)})
        inner->setAlignment(Qt::AlignTop);
    setForegroundColour(textLabelSN, QColor(0, 0, 255));
    setForegroundColour(textLabelFSN, QColor(0, 0, 255));
    languageChange();
    resizeToDesign(this, QSize(490, 640));
    fitToScreen(this);

    connect(pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pushButtonChanPass, &QPushButton::clicked, this, &Config::ChangePass);
    connect(pushButtonOK, &QPushButton::clicked, this, &Config::DoConfigure);
    connect(checkBoxConv, &QCheckBox::clicked, this, &Config::actualize);
    connect(checkBoxSecTrap, &QCheckBox::clicked, this, &Config::actualize);

    textLabel5_6->setBuddy(lineEditSNMPIP);

    init();
}

Config::~Config()
{
    destroy();
}

void Config::languageChange()
{
    retranslateUi(this);
    // Emptied after retranslateUi, so these labels show only what SetData and RawRead put in them.
    textLabelSN->setText(QString());
    textLabelFSN->setText(QString());
}

void Config::init()
{
    // Accepts 0 to 12 hexadecimal digits in either case, with no separators, which is the form
    // parse gives MAC addresses.
    macValidator = new QRegularExpressionValidator(
        QRegularExpression("^([0-9]|[A-F]|[a-f]){0,12}$"), this);
    lineEditSecMac->setValidator(macValidator);
    lineEditSecMac2->setValidator(macValidator);
    lineEditMac->setValidator(macValidator);
    blockBuffer.assign(BlockBufferSize, 0);
    errorBox = new MessageErr(this, "mse", true);
}

void Config::destroy()
{
    // errorBox is a child of this dialog; deleting it here also removes it from the children Qt
    // deletes later, so it is not deleted twice.
    blockBuffer.clear();
    blockBuffer.shrink_to_fit();
    delete errorBox;
    errorBox = nullptr;
}

void Config::SetData(unsigned char *block, const QString &serial, const QString &,
                     const QString &password, unsigned long)
{
    devicePassword = password;
    serialNumber = serial;
    textLabelSN->setText(serialNumber);
    // Always copies exactly ReceivedLength (1024) bytes, so block must hold that many; the other
    // half of the buffer keeps its contents.
    std::copy(block, block + ReceivedLength, blockBuffer.begin());
    RawRead();
}

void Config::RawRead()
{
    // After test() the buffer holds a packed block followed by zeros, so the firmware label then
    // shows 0.0.0.
    parsed = parse(blockBuffer.data(), ReceivedLength);
    textLabelFSN->setText(parsed.text[FirmwareVersion]);
    ShowValues();
}

void Config::ShowValues()
{
    for (const LineField &line : LineFields)
        (this->*line.edit)->setText(parsed.text[line.field]);
    for (const FlagField &flag : FlagFields)
        (this->*flag.box)->setChecked(parsed.number[flag.field] == 1);
    // Bit 0 checks checkBoxA1, and so on; e.g. an actions value of 5 (binary 0101) checks A1 and
    // A3.
    for (int bit = 0; bit < 4; ++bit)
        (this->*ActionBoxes[bit])->setChecked(parsed.number[Actions] & (1 << bit));
    spinBoxCAP->setValue(parsed.number[Capacity]);
    // Boxes set from code emit no clicked(), so the enabling follows here.
    actualize();
}

void Config::actualize()
{
    // Disabled fields keep their contents and are still checked and written.
    groupBoxConv->setEnabled(checkBoxConv->isChecked());
    lineEditSNMPIP->setEnabled(checkBoxSecTrap->isChecked());
    lineEditSTpass->setEnabled(checkBoxSecTrap->isChecked());
}

bool Config::ChangePass()
{
    // A cancelled dialog returns false and leaves devicePassword unchanged.
    NewPas dialog(this, "newpassword", true);
    dialog.setOldPass(devicePassword);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written into the block at the next Apply; a cancelled dialog loses it
    // with the next SetData.
    devicePassword = dialog.getNewPass();
    return true;
}

Values Config::formValues() const
{
    Values values;
    for (const LineField &line : LineFields)
        values.text[line.field] = (this->*line.edit)->text();
    for (const FlagField &flag : FlagFields)
        values.number[flag.field] = (this->*flag.box)->isChecked() ? 1 : 0;
    // Values starts every number at 0, so only checked boxes set bits; e.g. A2 and A4 checked give
    // 2 | 8 = 10.
    for (int bit = 0; bit < 4; ++bit)
        if ((this->*ActionBoxes[bit])->isChecked())
            values.number[Actions] |= 1 << bit;
    values.number[Capacity] = spinBoxCAP->value();
    return values;
}

bool Config::RawWrite()
{
    // Cleared first. After a failed pack the fields after the failing one are zero, and after a
    // successful pack every byte past WrittenLength is zero.
    std::fill(blockBuffer.begin(), blockBuffer.end(), 0);

    // Four characters for every started group of three, whatever the length.
    std::vector<unsigned char> coded(4 * ((devicePassword.size() + 2) / 3));
    // The coder's returned length, not the vector size, decides how many coded bytes pack
    // receives; pack then cuts them to the 30-byte password field.
    const int codedLength = sifrpass(devicePassword, coded.data());
    const QByteArray codedPassword(reinterpret_cast<const char *>(coded.data()), codedLength);

    const PackResult result = pack(formValues(), codedPassword, blockBuffer.data());
    // The tool box switches to the page holding the check's focus field, which gets focus with its
    // text selected; builtLength keeps its previous value.
    if (!result.ok) {
        errorBox->ShowText(result.message, errorColour);
        errorBox->show();
        QLineEdit *field = lineEditFor(result.focus);
        toolBox1->setCurrentIndex(pageOf(field));
        field->setFocus();
        field->selectAll();
        return false;
    }
    builtLength = WrittenLength;
    return true;
}

// Copies builtLength bytes: none before the first successful RawWrite, WrittenLength (617) after
// it.
int Config::GetData(unsigned char *dest)
{
    std::copy(blockBuffer.begin(), blockBuffer.begin() + builtLength, dest);
    return builtLength;
}

void Config::DoConfigure()
{
    if (RawWrite())
        accept();
}

void Config::test()
{
    // Only a complete block is shown: a failed pass leaves a partly cleared
    // buffer, which would wipe what the user typed after the failing field.
    if (RawWrite())
        RawRead();
}

int Config::sifrpass(const QString &password, unsigned char *out)
{
    // The :: prefix calls the free function of the same name instead of this virtual member.
    return ::sifrpass(password, out);
}

QLineEdit *Config::lineEditFor(Field field) const
{
    for (const LineField &line : LineFields)
        if (line.field == field)
            return this->*line.edit;
    return nullptr;
}

int Config::pageOf(QWidget *widget) const
{
    // The tool box wraps each page; climb to the widget it knows as a page.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        const int index = toolBox1->indexOf(w);
        if (index >= 0)
            return index;
    }
    // A widget on no page, or null, leaves the tool box on its current page.
    return toolBox1->currentIndex();
}
