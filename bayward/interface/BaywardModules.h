// The Bayward modules themselves (ids 232 to 341).

enum qvbw__bwRole {
    // _USCORE stands for one underscore and the part up to the second double underscore is
    // dropped, so the text in the XML is BW_ABSENT. The numbers exist only in memory.
    qvbw__bwRole__BW_USCOREABSENT = 0,
    qvbw__bwRole__STANDBY = 1,
    qvbw__bwRole__TRANSITION = 2,
    // The value after 2 is 4, so the numbers have a gap at 3. A table indexed by role needs five
    // entries, not four.
    qvbw__bwRole__ACTIVE = 4
};

struct _qvbw__bwStatus {
    // A byte in replies, while the operations take bayNumber as an int. XML Schema limits a byte
    // to -128 to 127, so widen it before comparing and do not narrow a request number unchecked.
    xsd__byte bayNumber 1;
    xsd__string bwName 1;
    enum qvbw__bwRole bwRole 1;
    enum qvbw__opStatus operationalStatus 1;
    enum qvbw__uidStatus uid 1;
    xsd__byte restartCause 1;
    enum xsd__boolean bwRedundancy 1;
    struct _qvbw__diagnosticChecks diagnosticChecks 1;
    // Optional but held by value: when a reply omits this element, the struct keeps its default
    // contents, and nothing in it records the absence.
    struct _qvbw__diagnosticChecksEx diagnosticChecksEx 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bwUpTime {
    xsd__int mgmt_cnt 1;
    xsd__int reboot_cnt 1;
    xsd__int startup_cnt 1;
    // The six times from here on are dateTime values, not counts of seconds, unlike the integer
    // uptime in bwSysInfo. They cannot be used in the same arithmetic without conversion.
    xsd__dateTime_ curr_uptime 1;
    xsd__dateTime_ curr_downtime 1;
    xsd__dateTime_ shelftime 1;
    xsd__dateTime_ bw_uptime 1;
    xsd__dateTime_ bw_downtime 1;
    xsd__dateTime_ bw_shelftime 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bwInfo {
    xsd__byte bayNumber 1;
    enum xsd__boolean youAreHere 1;
    xsd__string name 1;
    xsd__string partNumber 1;
    xsd__string sparePartNumber 1;
    xsd__string serialNumber 1;
    xsd__string uuid 1;
    xsd__string assetTag 1;
    xsd__string manufacturer 1;
    xsd__string hwVersion 1;
    xsd__string fwVersion 1;
    xsd__short mmHeight 1;
    xsd__short mmWidth 1;
    xsd__short mmDepth 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bwSysInfo {
    xsd__byte bayNumber 1;
    xsd__int uptime 1;
    // The members follow the names of Linux's struct sysinfo, where load averages are fixed-point
    // numbers scaled by 65536: a value of 98304 there means a load of 1.5.
    xsd__unsignedLong loads0 1;
    xsd__unsignedLong loads1 1;
    xsd__unsignedLong loads2 1;
    xsd__unsignedLong totalram 1;
    xsd__unsignedLong freeram 1;
    xsd__unsignedLong sharedram 1;
    xsd__unsignedLong bufferram 1;
    xsd__unsignedLong totalswap 1;
    xsd__unsignedLong freeswap 1;
    xsd__unsignedShort procs 1;
    xsd__unsignedLong totalhigh 1;
    xsd__unsignedLong freehigh 1;
    // In struct sysinfo the memory and swap sizes are multiples of this unit in bytes. For
    // example, totalram 262144 with mem_unit 4096 is 1 GiB, so a size means little without it.
    xsd__unsignedInt mem_unit 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bwZvmMode {
    enum xsd__boolean isZvmMode 1;
    xsd__string zvmUrl 1;
    xsd__string zvmDomainId 1;
    xsd__string zvmDomainName 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bwStatusArray {
    // Unmarked, so a reply without a single bwStatus passes even a strict read. Loop up to this
    // count and do not assume an entry for each bay requested.
    int __sizeBwStatus;
    struct _qvbw__bwStatus *bwStatus;
};

struct _qvbw__bwInfoArray {
    int __sizeBwInfo;
    struct _qvbw__bwInfo *bwInfo;
};

struct _qvbw__clearBwSyslogResponse {
    // Kept only so that the reply has a body to read into; a failed call shows in the return
    // value, not in this text.
    xsd__string returnCodeOk 0 = "";
};
int qvbw__clearBwSyslog(xsd__int bayNumber 1, struct _qvbw__clearBwSyslogResponse *response);

struct _qvbw__getBwInfoResponse {
    struct _qvbw__bwInfo bwInfo 1;
};
int qvbw__getBwInfo(xsd__int bayNumber 1, struct _qvbw__getBwInfoResponse *response);

struct _qvbw__getBwInfoArrayResponse {
    struct _qvbw__bwInfoArray bwInfoArray 1;
};
int qvbw__getBwInfoArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBwInfoArrayResponse *response);

struct _qvbw__getBwSysInfoResponse {
    struct _qvbw__bwSysInfo bwSysInfo 1;
};
int qvbw__getBwSysInfo(xsd__int bayNumber 1, struct _qvbw__getBwSysInfoResponse *response);

struct _qvbw__getBwStatusResponse {
    struct _qvbw__bwStatus bwStatus 1;
};
int qvbw__getBwStatus(xsd__int bayNumber 1, struct _qvbw__getBwStatusResponse *response);

struct _qvbw__getBwStatusArrayResponse {
    struct _qvbw__bwStatusArray bwStatusArray 1;
};
int qvbw__getBwStatusArray(struct _qvbw__bayArray bayArray 1, struct _qvbw__getBwStatusArrayResponse *response);

struct _qvbw__getBwUpTimeResponse {
    struct _qvbw__bwUpTime bwUpTime 1;
};
int qvbw__getBwUpTime(xsd__int bayNumber 1, struct _qvbw__getBwUpTimeResponse *response);

// Reuses getSyslogResponse, which the blade operations getBladeMpEventLog and getBladeMpIml also
// return. A change to that struct therefore alters three replies at once.
int qvbw__getBwSyslog(xsd__int bayNumber 1, xsd__int maxsize 1, struct _qvbw__getSyslogResponse *response);

struct _qvbw__getSyslogSettingsResponse {
    struct _qvbw__syslogSettings syslogSettings 1;
};
int qvbw__getSyslogSettings(struct _qvbw__getSyslogSettingsResponse *response);

struct _qvbw__setRemoteSyslogEnabledResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setRemoteSyslogEnabled(enum xsd__boolean enabled 1, struct _qvbw__setRemoteSyslogEnabledResponse *response);

struct _qvbw__setRemoteSyslogServerResponse {
    xsd__string returnCodeOk 0 = "";
};
// server is unmarked, so a null leaves the element out of the request, whereas an empty text sends
// an empty element. The two are different messages.
int qvbw__setRemoteSyslogServer(xsd__string server, struct _qvbw__setRemoteSyslogServerResponse *response);

struct _qvbw__setRemoteSyslogPortResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setRemoteSyslogPort(xsd__int port 1, struct _qvbw__setRemoteSyslogPortResponse *response);

struct _qvbw__testRemoteSyslogResponse {
    xsd__string returnCodeOk 0 = "";
};
// The request has no place for a target: server and port travel in the separate
// setRemoteSyslogServer and setRemoteSyslogPort calls.
int qvbw__testRemoteSyslog(struct _qvbw__testRemoteSyslogResponse *response);

struct _qvbw__resetBwResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__resetBw(xsd__int bayNumber 1, xsd__int delay 1, struct _qvbw__resetBwResponse *response);

struct _qvbw__setBwUidResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setBwUid(xsd__int bayNumber 1, enum qvbw__uidControl uid 1, struct _qvbw__setBwUidResponse *response);

struct _qvbw__bwManualFailoverResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__bwManualFailover(struct _qvbw__bwManualFailoverResponse *response);

struct _qvbw__getBwIdResponse {
    xsd__byte bwId 1;
};
int qvbw__getBwId(struct _qvbw__getBwIdResponse *response);

struct _qvbw__setBwNameResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setBwName(xsd__int bayNumber 1, xsd__string bwName 1, struct _qvbw__setBwNameResponse *response);

struct _qvbw__setBwZvmModeResponse {
    xsd__string returnCodeOk 0 = "";
};
// The arguments match the first four members of bwZvmMode, so a mode read with getBwZvmMode can be
// sent back member by member. Its extraData has no place in this request.
int qvbw__setBwZvmMode(enum xsd__boolean isZvmMode 1, xsd__string zvmUrl 1, xsd__string zvmDomainId 1, xsd__string zvmDomainName 1, struct _qvbw__setBwZvmModeResponse *response);

struct _qvbw__setZvmIpv6UrlListResponse {
    xsd__string returnCodeOk 0 = "";
};

// urlList is a pointer here, so a null goes out as xsi:nil. The matching get returns the same type
// by value, so pass the address of that member to send it back.
int qvbw__setZvmIpv6UrlList(struct _qvbw__urlArray *urlList 1, struct _qvbw__setZvmIpv6UrlListResponse *response);

struct _qvbw__getZvmIpv6UrlListResponse {
    struct _qvbw__urlArray urlList 1;
};
int qvbw__getZvmIpv6UrlList(struct _qvbw__getZvmIpv6UrlListResponse *response);

struct _qvbw__getBwZvmModeResponse {
    struct _qvbw__bwZvmMode zvmMode 1;
};
int qvbw__getBwZvmMode(struct _qvbw__getBwZvmModeResponse *response);

struct _qvbw__setZvmBwMinFwVersionResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setZvmBwMinFwVersion(xsd__string version 1, struct _qvbw__setZvmBwMinFwVersionResponse *response);

struct _qvbw__getZvmBwMinFwVersionResponse {
    xsd__string version 1;
};
int qvbw__getZvmBwMinFwVersion(struct _qvbw__getZvmBwMinFwVersionResponse *response);

struct _qvbw__clearBwZvmModeResponse {
    xsd__string returnCodeOk 0 = "";
};
// Takes no arguments, in contrast to setBwZvmMode, which demands all four even when isZvmMode is
// false.
int qvbw__clearBwZvmMode(struct _qvbw__clearBwZvmModeResponse *response);
