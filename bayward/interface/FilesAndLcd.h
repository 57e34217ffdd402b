// Files, firmware images, the LCD panel and configuration scripts (ids 1193 to 1303).

enum qvbw__fileType {
    // The value 0 is a real file type, so a fileType left zeroed silently means a firmware image.
    // Set it explicitly before each transfer.
    qvbw__fileType__FIRMWARE_USCOREIMAGE = 0,
    qvbw__fileType__LCD_USCOREIMAGE = 1,
    qvbw__fileType__CONFIG_USCORESCRIPT = 2,
    qvbw__fileType__SSH_USCOREKEYS_USCOREFILE = 3,
    qvbw__fileType__SSL_USCORECERTIFICATE = 4,
    qvbw__fileType__LDAP_USCOREDIRECTORY_USCORESERVER_USCORECERTIFICATE = 5,
    qvbw__fileType__QVKULVO_USCORECERTIFICATE = 6,
    qvbw__fileType__FIRMWARE_USCOREINTERNAL_USCOREIMAGE = 7,
    qvbw__fileType__QUELLAR_USCOREMP_USCOREIMAGE = 8
};

struct _qvbw__downloadFileResponse {
    enum qvbw__fileType fileType 1;
    xsd__string returnCodeOk 0 = "";
    // No occurrence mark on this and the next two strings, which for a pointer member means
    // optional. Test each for NULL before use; a reply may carry a token without a log, or the
    // reverse.
    xsd__string bwFileToken;
    xsd__string crc32;
    xsd__string scriptLog;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__uploadFileResponseType {
    // The members match downloadFileResponse one for one, yet the two are unrelated types to the
    // compiler. Add a member to both if the replies are to stay alike.
    enum qvbw__fileType fileType 1;
    xsd__string returnCodeOk 0 = "";
    xsd__string bwFileToken;
    xsd__string crc32;
    xsd__string scriptLog;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

// Passes only a URL, so no file content is in this message; uploadFile below carries the bytes
// themselves in its base64 argument. Both ask for the file type separately, as nothing else in the
// request states it.
int qvbw__downloadFile(enum qvbw__fileType fileType 1, xsd__string fileUrl 1, struct _qvbw__downloadFileResponse *response);

int qvbw__uploadFile(enum qvbw__fileType fileType 1, struct xsd__base64Binary file 1, struct _qvbw__uploadFileResponseType *response);

struct _qvbw__flashBwRomFirmwareISOResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__flashBwRomFirmwareISO(enum xsd__boolean forceFlash 1, struct _qvbw__flashBwRomFirmwareISOResponse *response);

struct _qvbw__flashBwRomResponse {
    xsd__string returnCodeOk 0 = "";
};
// bwFileToken is the member of the same name from the download and upload replies, so a transfer
// comes first and its token is handed on here.
int qvbw__flashBwRom(xsd__string bwFileToken 1, enum xsd__boolean bwReset 1, struct _qvbw__flashBwRomResponse *response);

struct _qvbw__flashBwRomEnhancedResponse {
    xsd__string returnCodeOk 0 = "";
};
// Differs from flashBwRom by the required forceFlash, which follows bwReset. Both are booleans, so
// swapping them compiles without a warning.
int qvbw__flashBwRomEnhanced(xsd__string bwFileToken 1, enum xsd__boolean bwReset 1, enum xsd__boolean forceFlash 1, struct _qvbw__flashBwRomEnhancedResponse *response);

struct _qvbw__writeFirmwareInternalResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__writeFirmwareInternal(xsd__int bw 1, struct _qvbw__writeFirmwareInternalResponse *response);

struct _qvbw__requestFirmwareImageResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__requestFirmwareImage(xsd__int bw 1, struct _qvbw__requestFirmwareImageResponse *response);

struct _qvbw__syncBwRomEnhancedResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__syncBwRomEnhanced(struct _qvbw__syncBwRomEnhancedResponse *response);

enum qvbw__lcdButton {
    // The button codes are sparse, 13, then 273 to 276, then 289, and 0 is not a button. A zeroed
    // button field is thus recognisable as unset.
    qvbw__lcdButton__LCD_USCOREOK = 13,
    qvbw__lcdButton__LCD_USCOREUP = 273,
    qvbw__lcdButton__LCD_USCOREDOWN = 274,
    qvbw__lcdButton__LCD_USCORERIGHT = 275,
    qvbw__lcdButton__LCD_USCORELEFT = 276,
    qvbw__lcdButton__LCD_USCOREUSERNOTES = 289
};

enum qvbw__lcdButtonState {
    // 1 is skipped. With 0 as CLICKED, a state that was never filled in reads as a click, so a
    // sender should set it explicitly.
    qvbw__lcdButtonState__CLICKED = 0,
    qvbw__lcdButtonState__PRESSED = 2,
    qvbw__lcdButtonState__RELEASED = 3
};

enum qvbw__lcdChatMessageType {
    // Starts at 1, so unlike the button state a zeroed message type matches none of the values.
    qvbw__lcdChatMessageType__STATEMENT = 1,
    qvbw__lcdChatMessageType__QUESTION = 2,
    qvbw__lcdChatMessageType__ANSWER = 3,
    qvbw__lcdChatMessageType__QUESTION_USCOREDISMISSED = 4
};

enum qvbw__lcdSimpleQuestions {
    qvbw__lcdSimpleQuestions__LCD_USCORESQ_USCOREOK = 0,
    qvbw__lcdSimpleQuestions__LCD_USCORESQ_USCOREYES_USCORENO = 1,
    qvbw__lcdSimpleQuestions__LCD_USCORESQ_USCOREYES_USCORENO_USCOREDUNNO = 2
};

enum qvbw__lcdSetupHealth {
    qvbw__lcdSetupHealth__LCD_USCORESETUP_USCOREHEALTH_USCOREUNKNOWN = 0,
    qvbw__lcdSetupHealth__LCD_USCORESETUP_USCOREHEALTH_USCOREOK = 1,
    qvbw__lcdSetupHealth__LCD_USCORESETUP_USCOREHEALTH_USCOREINFORMATIONAL = 2,
    qvbw__lcdSetupHealth__LCD_USCORESETUP_USCOREHEALTH_USCOREDEGRADED = 3,
    qvbw__lcdSetupHealth__LCD_USCORESETUP_USCOREHEALTH_USCOREFAILED = 4
};

struct _qvbw__lcdButtonEvent {
    enum qvbw__lcdButton button 1;
    enum qvbw__lcdButtonState buttonState 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__lcdChatMessage {
    enum qvbw__lcdChatMessageType lcdChatMessageType 1;
    xsd__string screenName 1;
    // This and the next three texts are optional, since one struct serves statements, questions
    // and answers. Which are filled depends on the message, so check the type and then each
    // pointer.
    xsd__string questionText;
    xsd__string answerChoiceList;
    xsd__string selectedAnswerText;
    xsd__string customAnswerText;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__lcdUserNotes {
    xsd__string lcdUserNotesLine1 1;
    xsd__string lcdUserNotesLine2 1;
    xsd__string lcdUserNotesLine3 1;
    xsd__string lcdUserNotesLine4 1;
    xsd__string lcdUserNotesLine5 1;
    xsd__string lcdUserNotesLine6 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__lcdStatus {
    enum qvbw__opStatus status 1;
    enum qvbw__uidStatus display 1;
    // Only a boolean, while setLcdProtectionPin takes the pin as a string: the status can't be
    // used to read the pin back.
    enum xsd__boolean lcdPin 1;
    enum xsd__boolean buttonLock 1;
    enum qvbw__lcdSetupHealth lcdSetupHealth 1;
    struct _qvbw__diagnosticChecks diagnosticChecks 1;
    // Optional but embedded by value, so there is no pointer to test. If the element is missing,
    // the struct just keeps its defaults.
    struct _qvbw__diagnosticChecksEx diagnosticChecksEx 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__lcdInfo {
    xsd__string name 1;
    xsd__string partNumber 1;
    xsd__string manufacturer 1;
    xsd__string fwVersion 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__resetLcdUserNotesImageResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__resetLcdUserNotesImage(struct _qvbw__resetLcdUserNotesImageResponse *response);

struct _qvbw__getLcdUserNotesResponse {
    struct _qvbw__lcdUserNotes lcdUserNotes 1;
};
int qvbw__getLcdUserNotes(struct _qvbw__getLcdUserNotesResponse *response);

struct _qvbw__setLcdUserNotesResponse {
    xsd__string returnCodeOk 0 = "";
};
// All six lines are required, so one line can't be changed alone. Fetch the current text with
// getLcdUserNotes, alter the line and send the six back; two callers doing this at once can
// overwrite each other's change.
int qvbw__setLcdUserNotes(xsd__string lcdUserNotesLine1 1, xsd__string lcdUserNotesLine2 1, xsd__string lcdUserNotesLine3 1, xsd__string lcdUserNotesLine4 1, xsd__string lcdUserNotesLine5 1, xsd__string lcdUserNotesLine6 1, struct _qvbw__setLcdUserNotesResponse *response);

struct _qvbw__resetLcdUserNotesResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__resetLcdUserNotes(struct _qvbw__resetLcdUserNotesResponse *response);

struct _qvbw__pressLcdButtonResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__pressLcdButton(enum qvbw__lcdButton lcdButton 1, enum qvbw__lcdButtonState lcdButtonState 1, struct _qvbw__pressLcdButtonResponse *response);

struct _qvbw__setLcdProtectionPinResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setLcdProtectionPin(xsd__string lcdPin 1, struct _qvbw__setLcdProtectionPinResponse *response);

struct _qvbw__sendLcdMessageResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__sendLcdMessage(xsd__string screenName 1, xsd__string message 1, struct _qvbw__sendLcdMessageResponse *response);

struct _qvbw__askLcdSimpleQuestionResponse {
    xsd__string returnCodeOk 0 = "";
};
// The reply holds no answer, only the return code. The answer texts are members of lcdChatMessage,
// which is one of the payload arms of the event union, so a caller that wants them has to read
// events.
int qvbw__askLcdSimpleQuestion(xsd__string screenName 1, xsd__string questionText 1, enum qvbw__lcdSimpleQuestions questionType 1, struct _qvbw__askLcdSimpleQuestionResponse *response);

struct _qvbw__askLcdCustomQuestionResponse {
    xsd__string returnCodeOk 0 = "";
};
// xsd__byte is a signed 8-bit number in XML Schema, so 127 is the largest length that can be asked
// for; 200 would not fit.
int qvbw__askLcdCustomQuestion(xsd__string screenName 1, xsd__string questionText 1, xsd__string questionButtonFormat 1, xsd__byte customAnswerMaxLen 1, struct _qvbw__askLcdCustomQuestionResponse *response);

struct _qvbw__withdrawLcdQuestionResponse {
    xsd__string returnCodeOk 0 = "";
};
// Takes no screen name or other key, so a caller can't say which question it means to withdraw.
int qvbw__withdrawLcdQuestion(struct _qvbw__withdrawLcdQuestionResponse *response);

struct _qvbw__getLcdInfoResponse {
    struct _qvbw__lcdInfo lcdInfo 1;
};
int qvbw__getLcdInfo(struct _qvbw__getLcdInfoResponse *response);

struct _qvbw__getLcdStatusResponse {
    struct _qvbw__lcdStatus lcdStatus 1;
};
int qvbw__getLcdStatus(struct _qvbw__getLcdStatusResponse *response);

struct _qvbw__setLcdButtonLockResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setLcdButtonLock(enum xsd__boolean buttonLock 1, struct _qvbw__setLcdButtonLockResponse *response);

struct _qvbw__downloadConfigScriptResponse {
    xsd__string returnCodeOk 0 = "";
    // Has a default here, whereas scriptLog in the download and upload replies has none. Code
    // shared between them still needs the NULL check for those two.
    xsd__string scriptLog 0 = "";
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};
// Only the URL of the script is sent. getConfigScript works the other way round and returns the
// script text itself in its reply.
int qvbw__downloadConfigScript(xsd__string url 1, struct _qvbw__downloadConfigScriptResponse *response);

struct _qvbw__getConfigScriptResponse {
    xsd__string configScript 1;
};
int qvbw__getConfigScript(struct _qvbw__getConfigScriptResponse *response);

struct _qvbw__restoreFactoryDefaultsResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__restoreFactoryDefaults(struct _qvbw__restoreFactoryDefaultsResponse *response);

struct _qvbw__setWizardCompleteResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setWizardComplete(enum qvbw__wizardStatus wizardStatus 1, struct _qvbw__setWizardCompleteResponse *response);
