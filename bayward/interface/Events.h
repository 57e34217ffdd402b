// Device update and the event interface, with the two choice unions (ids 1732 to 1794).

struct _qvbw__updateDeviceShowEntry {
    // The number after a member is gSOAP's occurrence mark, not a bit width or an initial value: 1
    // means the element must be present, 0 that it may be missing. It becomes minOccurs in the
    // schema, and the generated decoder rejects a message that lacks a required element when
    // strict XML checking (SOAP_XML_STRICT) is on.
    xsd__string deviceType 1;
    xsd__string deviceDescription 1;
    xsd__string bayNumber 1;
    xsd__string currentVersion 1;
    xsd__string availableVersion 1;
};

struct _qvbw__updateDeviceShow {
    // A __size counter directly followed by a pointer is gSOAP's form for a repeated element:
    // showEntry points to the first of __sizeShowEntry entries. The generator pairs the two by
    // position, so nothing may be put between them. A sender has to set the counter itself; left
    // at 0, no entry is written even if the pointer is set.
    int __sizeShowEntry;
    struct _qvbw__updateDeviceShowEntry *showEntry;
};

struct _qvbw__updateDeviceGoEntry {
    xsd__string deviceType 1;
    xsd__string deviceDescription 1;
    xsd__string bayNumber 1;
    xsd__string availableVersion 1;
    // A go entry has this status where a show entry has currentVersion, and the members stand in a
    // different order, so the two entry types can't be cast or copied into each other.
    xsd__string status 1;
};

struct _qvbw__updateDeviceGo {
    int __sizeGoEntry;
    struct _qvbw__updateDeviceGoEntry *goEntry;
};

union _qvbw__union_qvqUpdateDeviceResponse {
    // gSOAP numbers the members of a union from 1 in the order of declaration, so show is 1 and go
    // is 2 in the generated SOAP_UNION constants. Swapping the lines would swap those values under
    // any code already built with them.
    struct _qvbw__updateDeviceShow show;
    struct _qvbw__updateDeviceGo go;
};

struct _qvbw__qvqUpdateDeviceResponse {
    // Selector for the union below, tied to it by the __union_ prefix and by standing directly
    // before it. Read it before touching the union: with 1 only show holds data, with 2 only go,
    // and 0 means that neither was chosen. When sending, set it together with the member.
    int __union_qvqUpdateDeviceResponse;
    union _qvbw__union_qvqUpdateDeviceResponse union_qvqUpdateDeviceResponse;
};
// In a gSOAP operation the last parameter is the output and the ones before it are the input. The
// int is the call status, SOAP_OK (0) or an error code, so test it before reading response. Since
// cmd is a plain string, the type limits nothing; tell the two reply shapes apart by the selector,
// not by the cmd that was sent.
int qvbw__qvqUpdateDevice(xsd__string cmd 1, struct _qvbw__qvqUpdateDeviceResponse *response);

enum qvbw__eventType {
    // gSOAP writes an enum value as text, taken from the part after the type prefix with _USCORE
    // turned back into an underscore, so this one travels as EVENT_HEARTBEAT. Renaming an
    // enumerator therefore changes the messages, while its number stays inside the program. As
    // this value is 0, a zeroed event struct looks just like a heartbeat; don't use 0 as a mark
    // for "no event".
    qvbw__eventType__EVENT_USCOREHEARTBEAT = 0,
    qvbw__eventType__EVENT_USCOREENC_USCORESTATUS = 1,
    qvbw__eventType__EVENT_USCOREENC_USCOREUID = 2,
    qvbw__eventType__EVENT_USCOREENC_USCORESHUTDOWN = 3,
    qvbw__eventType__EVENT_USCOREENC_USCOREINFO = 4,
    qvbw__eventType__EVENT_USCOREENC_USCORENAMES = 5,
    qvbw__eventType__EVENT_USCOREUSER_USCOREPERMISSION = 6,
    qvbw__eventType__EVENT_USCOREADMIN_USCORERIGHTS_USCORECHANGED = 7,
    qvbw__eventType__EVENT_USCOREENC_USCORESHUTDOWN_USCOREPENDING = 8,
    qvbw__eventType__EVENT_USCOREENC_USCORETOPOLOGY = 9,
    // The numbers jump from 9 to 16 here and leave many more gaps further down. Code that maps
    // events to names or handlers needs a switch or a lookup, not an array indexed by position in
    // this list.
    qvbw__eventType__EVENT_USCOREFAN_USCORESTATUS = 16,
    qvbw__eventType__EVENT_USCOREFAN_USCOREINSERTED = 17,
    qvbw__eventType__EVENT_USCOREFAN_USCOREREMOVED = 18,
    qvbw__eventType__EVENT_USCOREFAN_USCOREGROUP_USCORESTATUS = 19,
    // An enclosure event numbered just after the fan events 16 to 19. The number blocks follow the
    // subject only loosely, so compare single values instead of testing a range.
    qvbw__eventType__EVENT_USCOREENC_USCOREGRP_USCORECAP = 22,
    qvbw__eventType__EVENT_USCORETHERMAL_USCORESTATUS = 32,
    qvbw__eventType__EVENT_USCORECOOLING_USCORESTATUS = 33,
    qvbw__eventType__EVENT_USCOREFAN_USCOREZONE_USCORESTATUS = 34,
    qvbw__eventType__EVENT_USCOREPS_USCORESTATUS = 48,
    qvbw__eventType__EVENT_USCOREPS_USCOREINSERTED = 49,
    qvbw__eventType__EVENT_USCOREPS_USCOREREMOVED = 50,
    qvbw__eventType__EVENT_USCOREPS_USCOREREDUNDANT = 51,
    qvbw__eventType__EVENT_USCOREPS_USCOREOVERLOAD = 52,
    qvbw__eventType__EVENT_USCOREAC_USCOREFAILURE = 53,
    qvbw__eventType__EVENT_USCOREPS_USCOREINFO = 54,
    qvbw__eventType__EVENT_USCOREPS_USCORESUBSYSTEM_USCORESTATUS = 55,
    qvbw__eventType__EVENT_USCORESERVER_USCOREPOWER_USCOREREDUCTION_USCORESTATUS = 56,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCORESTATUS = 64,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCORERESET = 65,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREUID = 66,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREINSERTED = 67,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREREMOVED = 68,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREINFO = 69,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREHEALTH_USCORELED = 70,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCORETHERMAL = 71,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCORECPUFAULT = 72,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREPOWER = 73,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREPORTMAP = 74,
    // Blade port maps sit between interconnect events, with 74 for the interconnect and 75 for the
    // blade. A test such as 64 to 77 for "interconnect" would catch this one as well.
    qvbw__eventType__EVENT_USCOREBLADE_USCOREPORTMAP = 75,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREVENDOR_USCOREBLOCK = 76,
    qvbw__eventType__EVENT_USCOREINTERCONNECT_USCOREHEALTH_USCORESTATE = 77,
    // The overload event itself is 52, among the power supply values, but its repaired counterpart
    // is 78, right after the interconnect ones. Code that pairs the two has to name both.
    qvbw__eventType__EVENT_USCOREPS_USCOREOVERLOAD_USCOREREPAIRED = 78,
    qvbw__eventType__EVENT_USCOREDEMO_USCOREMODE = 80,
    qvbw__eventType__EVENT_USCOREBLADE_USCORESTATUS = 256,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREINSERTED = 257,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREREMOVED = 258,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREPOWER_USCORESTATE = 259,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREPOWER_USCOREMGMT = 260,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREUID = 261,
    qvbw__eventType__EVENT_USCOREBLADE_USCORESHUTDOWN = 262,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREFAULT = 263,
    qvbw__eventType__EVENT_USCOREBLADE_USCORETHERMAL = 264,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREINFO = 272,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREMP_USCOREINFO = 273,
    qvbw__eventType__EVENT_USCORETARVEK_USCOREREADY = 274,
    qvbw__eventType__EVENT_USCORELCD_USCOREBUTTON = 275,
    qvbw__eventType__EVENT_USCOREKEYING_USCOREERROR = 276,
    qvbw__eventType__EVENT_USCORETARVEK_USCOREHAS_USCOREIPADDRESS = 277,
    qvbw__eventType__EVENT_USCOREPOWER_USCOREINFO = 278,
    qvbw__eventType__EVENT_USCORELCD_USCORESTATUS = 279,
    qvbw__eventType__EVENT_USCORELCD_USCOREINFO = 280,
    qvbw__eventType__EVENT_USCOREREDUNDANCY = 281,
    qvbw__eventType__EVENT_USCORETARVEK_USCOREDEAD = 282,
    qvbw__eventType__EVENT_USCORERACK_USCORESERVICE_USCORESTARTED = 283,
    qvbw__eventType__EVENT_USCORELCD_USCORESCREEN_USCOREREFRESH = 284,
    qvbw__eventType__EVENT_USCORETARVEK_USCOREALIVE = 285,
    qvbw__eventType__EVENT_USCOREPERSONALITY_USCORECHECK = 286,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREPOST_USCORECOMPLETE = 287,
    qvbw__eventType__EVENT_USCOREBLADE_USCORESIGNATURE_USCORECHANGED = 304,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREPERSONALITY_USCORECHANGED = 305,
    qvbw__eventType__EVENT_USCOREBLADE_USCORETOO_USCORELOW_USCOREPOWER = 306,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREESI_USCORECHANGED = 307,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREGRP_USCORECAP_USCORETIMEOUT = 308,
    qvbw__eventType__EVENT_USCOREVIRTUAL_USCOREMEDIA_USCORESTATUS = 384,
    qvbw__eventType__EVENT_USCOREMEDIA_USCOREDRIVE_USCOREINSERTED = 385,
    qvbw__eventType__EVENT_USCOREMEDIA_USCOREDRIVE_USCOREREMOVED = 386,
    qvbw__eventType__EVENT_USCOREMEDIA_USCOREINSERTED = 387,
    qvbw__eventType__EVENT_USCOREMEDIA_USCOREREMOVED = 388,
    qvbw__eventType__EVENT_USCOREBW_USCORENAMES = 512,
    qvbw__eventType__EVENT_USCOREBW_USCORESTATUS = 513,
    qvbw__eventType__EVENT_USCOREBW_USCOREUID = 514,
    qvbw__eventType__EVENT_USCOREBW_USCOREINSERTED = 515,
    qvbw__eventType__EVENT_USCOREBW_USCOREREMOVED = 516,
    // 517 is not assigned: the list goes from 516 to 518.
    qvbw__eventType__EVENT_USCOREBW_USCOREINFO = 518,
    qvbw__eventType__EVENT_USCOREBW_USCOREFAILOVER = 519,
    qvbw__eventType__EVENT_USCOREBW_USCORETRANSITION_USCORECOMPLETE = 520,
    qvbw__eventType__EVENT_USCOREBW_USCOREZVM = 523,
    qvbw__eventType__EVENT_USCORENETWORK_USCOREINFO_USCORECHANGED = 4097,
    qvbw__eventType__EVENT_USCORESNMP_USCOREINFO_USCORECHANGED = 4098,
    qvbw__eventType__EVENT_USCORESYSLOG_USCORECLEARED = 4099,
    qvbw__eventType__EVENT_USCORESESSION_USCORECLEARED = 4100,
    qvbw__eventType__EVENT_USCORETIME_USCORECHANGE = 4101,
    qvbw__eventType__EVENT_USCORESESSION_USCORESTARTED = 4102,
    qvbw__eventType__EVENT_USCOREBLADE_USCORECONNECT = 4103,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREDISCONNECT = 4104,
    qvbw__eventType__EVENT_USCORESWITCH_USCORECONNECT = 4105,
    qvbw__eventType__EVENT_USCORESWITCH_USCOREDISCONNECT = 4106,
    qvbw__eventType__EVENT_USCOREBLADE_USCORECLEARED = 4107,
    qvbw__eventType__EVENT_USCORESWITCH_USCORECLEARED = 4108,
    qvbw__eventType__EVENT_USCOREALERTMAIL_USCOREINFO_USCORECHANGED = 4109,
    qvbw__eventType__EVENT_USCORELDAP_USCOREINFO_USCORECHANGED = 4110,
    qvbw__eventType__EVENT_USCOREQOLVI_USCOREINFO_USCORECHANGED = 4111,
    qvbw__eventType__EVENT_USCOREQVKULVO_USCORETRUST_USCOREMODE_USCORECHANGED = 4112,
    qvbw__eventType__EVENT_USCOREQVKULVO_USCORECERTIFICATE_USCOREADDED = 4113,
    qvbw__eventType__EVENT_USCOREQVKULVO_USCORECERTIFICATE_USCOREREMOVED = 4114,
    qvbw__eventType__EVENT_USCOREUSER_USCOREINFO_USCORECHANGED = 4115,
    qvbw__eventType__EVENT_USCOREBAY_USCORECHANGED = 4116,
    qvbw__eventType__EVENT_USCOREGROUP_USCORECHANGED = 4117,
    qvbw__eventType__EVENT_USCOREBW_USCOREREBOOT = 4118,
    qvbw__eventType__EVENT_USCOREBW_USCORELOGOFF_USCOREREQUEST = 4119,
    qvbw__eventType__EVENT_USCOREUSER_USCOREADDED = 4120,
    qvbw__eventType__EVENT_USCOREUSER_USCOREDELETED = 4121,
    // The step from 4121 to 4128 is 0x1019 to 0x1020 in hexadecimal: the last digit stops at 9 and
    // the next ten begins. The same step occurs at 4153 to 4160 and at 4617 to 4624, so the value
    // after such an entry is not simply one higher.
    qvbw__eventType__EVENT_USCOREUSER_USCOREENABLED = 4128,
    qvbw__eventType__EVENT_USCOREUSER_USCOREDISABLED = 4129,
    qvbw__eventType__EVENT_USCOREGROUP_USCOREADDED = 4130,
    qvbw__eventType__EVENT_USCOREGROUP_USCOREDELETED = 4131,
    qvbw__eventType__EVENT_USCORELDAPGROUP_USCOREADDED = 4132,
    qvbw__eventType__EVENT_USCORELDAPGROUP_USCOREDELETED = 4133,
    qvbw__eventType__EVENT_USCORELDAPGROUP_USCOREADMIN_USCORERIGHTS_USCORECHANGED = 4134,
    qvbw__eventType__EVENT_USCORELDAPGROUP_USCOREINFO_USCORECHANGED = 4135,
    qvbw__eventType__EVENT_USCORELDAPGROUP_USCOREPERMISSION = 4136,
    qvbw__eventType__EVENT_USCORELCDPIN = 4144,
    qvbw__eventType__EVENT_USCORELCD_USCOREUSER_USCORENOTES_USCORECHANGED = 4145,
    qvbw__eventType__EVENT_USCORELCD_USCOREBUTTONS_USCORELOCKED = 4146,
    qvbw__eventType__EVENT_USCORELCD_USCORESCREEN_USCORECHAT_USCOREREQUESTED = 4147,
    qvbw__eventType__EVENT_USCORELCD_USCORESCREEN_USCORECHAT_USCOREWITHDRAWN = 4148,
    qvbw__eventType__EVENT_USCORELCD_USCORESCREEN_USCORECHAT_USCOREANSWERED = 4149,
    qvbw__eventType__EVENT_USCORELCD_USCOREUSER_USCORENOTES_USCOREIMAGE_USCORECHANGED = 4151,
    qvbw__eventType__EVENT_USCOREENC_USCOREWIZARD_USCORESTATUS = 4152,
    qvbw__eventType__EVENT_USCORESSHKEYS_USCOREINSTALLED = 4153,
    qvbw__eventType__EVENT_USCORESSHKEYS_USCORECLEARED = 4160,
    qvbw__eventType__EVENT_USCORELDAP_USCOREDIRECTORY_USCORESERVER_USCORECERTIFICATE_USCOREADDED = 4161,
    qvbw__eventType__EVENT_USCORELDAP_USCOREDIRECTORY_USCORESERVER_USCORECERTIFICATE_USCOREREMOVED = 4162,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREBOOT_USCORECONFIG = 4163,
    qvbw__eventType__EVENT_USCOREBW_USCORENETWORK_USCORECONFIG_USCORECHANGED = 4166,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCORECONFIG_USCORECHANGED = 4168,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCORETEST_USCOREMANUAL = 4176,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCOREDATACOLLECTION_USCOREMANUAL = 4177,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCOREDATACOLLECTION_USCORESUCCESS = 4178,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCOREDATACOLLECTION_USCOREFAILURE = 4179,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCOREMAINTENANCE_USCORESET = 4180,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCOREMAINTENANCE_USCORECLEARED = 4181,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCORESTATUS = 4192,
    qvbw__eventType__EVENT_USCOREBW_USCORELOGIN_USCOREBANNER_USCORESETTINGS_USCORECHANGED = 4196,
    qvbw__eventType__EVENT_USCOREBW_USCORETAMSK_USCOREEVENTS_USCORECLEARED = 4197,
    qvbw__eventType__EVENT_USCOREQVKULVO_USCOREXENAME_USCOREADDED = 4208,
    qvbw__eventType__EVENT_USCOREQVKULVO_USCOREXENAME_USCOREREMOVED = 4209,
    // A second topology event beside EVENT_ENC_TOPOLOGY (9). The payload union likewise has both
    // rackTopology and rackTopology2, which are separate types, so a handler for one can't read
    // the other.
    qvbw__eventType__EVENT_USCOREENC_USCORETOPOLOGY_USCORE2 = 4210,
    qvbw__eventType__EVENT_USCOREFLASH_USCOREPENDING = 4609,
    qvbw__eventType__EVENT_USCOREFLASH_USCORESTARTED = 4610,
    qvbw__eventType__EVENT_USCOREFLASH_USCOREPROGRESS = 4611,
    qvbw__eventType__EVENT_USCOREFLASH_USCORECOMPLETE = 4612,
    // The standby flash has its own started, progress and complete values, 4613 to 4615 against
    // 4610 to 4612 for the plain ones, and then adds booting, booted and failed. A progress
    // display that looks only at the first group misses the standby half.
    qvbw__eventType__EVENT_USCORESTANDBY_USCOREFLASH_USCORESTARTED = 4613,
    qvbw__eventType__EVENT_USCORESTANDBY_USCOREFLASH_USCOREPROGRESS = 4614,
    qvbw__eventType__EVENT_USCORESTANDBY_USCOREFLASH_USCORECOMPLETE = 4615,
    qvbw__eventType__EVENT_USCORESTANDBY_USCOREFLASH_USCOREBOOTING = 4616,
    qvbw__eventType__EVENT_USCORESTANDBY_USCOREFLASH_USCOREBOOTED = 4617,
    qvbw__eventType__EVENT_USCORESTANDBY_USCOREFLASH_USCOREFAILED = 4624,
    qvbw__eventType__EVENT_USCOREFLASHSYNC_USCOREBUILD = 4625,
    qvbw__eventType__EVENT_USCOREFLASHSYNC_USCOREBUILDDONE = 4626,
    qvbw__eventType__EVENT_USCOREFLASHSYNC_USCOREFAILED = 4627,
    qvbw__eventType__EVENT_USCOREFLASHSYNC_USCORESTANDBY_USCOREBUILD = 4628,
    qvbw__eventType__EVENT_USCOREFLASHSYNC_USCORESTANDBY_USCOREBUILDDONE = 4629,
    qvbw__eventType__EVENT_USCOREFLASHSYNC_USCORESTANDBY_USCOREFAILED = 4630,
    qvbw__eventType__EVENT_USCORENONTARVEK_USCOREQOLVI = 4640,
    qvbw__eventType__EVENT_USCOREFACTORY_USCORERESET = 4643,
    qvbw__eventType__EVENT_USCOREBLADE_USCOREINSERT_USCORECOMPLETED = 4644,
    qvbw__eventType__EVENT_USCORETFA_USCORECA_USCORECERT_USCOREADDED = 4645,
    qvbw__eventType__EVENT_USCORETFA_USCORECA_USCORECERT_USCOREREMOVED = 4646,
    qvbw__eventType__EVENT_USCOREUSER_USCORECERT_USCOREADDED = 4648,
    qvbw__eventType__EVENT_USCOREUSER_USCORECERT_USCOREREMOVED = 4649,
    // The list is not sorted: 8207 and 8208 stand here between 4649 and 4659. The last entry,
    // 4682, is thus not the highest value, and a new number has to be checked against the whole
    // list. 8207 is 4111, the event without the EX suffix, plus 4096.
    qvbw__eventType__EVENT_USCOREQOLVI_USCOREINFO_USCORECHANGED_USCOREEX = 8207,
    qvbw__eventType__EVENT_USCOREVLAN_USCOREINFO_USCORECHANGED = 8208,
    qvbw__eventType__EVENT_USCOREPW_USCORESETTINGS_USCORECHANGED = 4659,
    qvbw__eventType__EVENT_USCORESYSLOG_USCORESETTINGS_USCORECHANGED = 4660,
    qvbw__eventType__EVENT_USCOREPOWERDELAY_USCORESETTINGS_USCORECHANGED = 4661,
    qvbw__eventType__EVENT_USCOREUSB_USCOREBW_USCOREFW_USCOREFILES = 4662,
    qvbw__eventType__EVENT_USCOREUSB_USCOREBW_USCORECONFIG_USCORESCRIPTS = 4663,
    qvbw__eventType__EVENT_USCORESESSION_USCORETIMEOUT_USCORECHANGED = 4664,
    qvbw__eventType__EVENT_USCORESBL_USCOREDOMAIN_USCOREINFO_USCORECHANGED = 4665,
    qvbw__eventType__EVENT_USCOREFW_USCOREMGMT_USCORESETTINGS_USCORECHANGED = 4672,
    qvbw__eventType__EVENT_USCOREFW_USCOREDISCOVERY = 4673,
    qvbw__eventType__EVENT_USCOREFW_USCOREUPDATE = 4674,
    qvbw__eventType__EVENT_USCORENET_USCORESERVICE_USCORERESTART = 4675,
    qvbw__eventType__EVENT_USCOREFW_USCOREMGMT_USCORELOG_USCORECLEARED = 4676,
    qvbw__eventType__EVENT_USCOREFW_USCOREMGMT_USCOREISO_USCORESTATUS = 4678,
    // These four repeat the media events 385 to 388 under new numbers, each 4294 higher: 385
    // becomes 4679 and 388 becomes 4682. Code that reacts to media changes has to list both sets
    // if it wants to see both.
    qvbw__eventType__EVENT_USCOREMEDIA_USCOREDRIVE_USCOREINSERTED2 = 4679,
    qvbw__eventType__EVENT_USCOREMEDIA_USCOREDRIVE_USCOREREMOVED2 = 4680,
    qvbw__eventType__EVENT_USCOREMEDIA_USCOREINSERTED2 = 4681,
    qvbw__eventType__EVENT_USCOREMEDIA_USCOREREMOVED2 = 4682
};

union _qvbw__union_eventInfo {
    // Arms are numbered from 1 by position, so syslog is 1, rackTopology 2 and noPayload, the
    // last, 61. Inserting an arm in the middle shifts the number of each one after it; appending
    // leaves the existing ones alone. The structs are held by value, so their full declarations,
    // such as those of the LCD types, must come before this union in the generator's input.
    struct _qvbw__syslog syslog;
    struct _qvbw__rackTopology rackTopology;
    struct _qvbw__enclosureStatus enclosureStatus;
    struct _qvbw__enclosureInfo enclosureInfo;
    struct _qvbw__bwStatus bwStatus;
    struct _qvbw__bwInfo bwInfo;
    struct _qvbw__bladeInfo bladeInfo;
    struct _qvbw__bladeMpInfo bladeMpInfo;
    struct _qvbw__bladeStatus bladeStatus;
    struct _qvbw__bladePortMap bladePortMap;
    struct _qvbw__fanInfo fanInfo;
    struct _qvbw__interconnectTrayStatus interconnectTrayStatus;
    struct _qvbw__interconnectTrayInfo interconnectTrayInfo;
    struct _qvbw__interconnectTrayPortMap interconnectTrayPortMap;
    struct _qvbw__powerSupplyInfo powerSupplyInfo;
    struct _qvbw__powerSupplyStatus powerSupplyStatus;
    struct _qvbw__powerSubsystemInfo powerSubsystemInfo;
    struct _qvbw__powerConfigInfo powerConfigInfo;
    struct _qvbw__thermalInfo thermalInfo;
    struct _qvbw__userInfoArray userInfoArray;
    struct _qvbw__userInfo userInfo;
    struct _qvbw__ldapInfo ldapInfo;
    struct _qvbw__ldapGroupInfo ldapGroupInfo;
    struct _qvbw__snmpInfo snmpInfo;
    struct _qvbw__enclosureNetworkInfo enclosureNetworkInfo;
    struct _qvbw__bwNetworkInfo bwNetworkInfo;
    struct _qvbw__enclosureTime enclosureTime;
    struct _qvbw__alertmailInfo alertmailInfo;
    struct _qvbw__passwordSettings passwordSettings;
    struct _qvbw__qolviInfo qolviInfo;
    struct _qvbw__lcdChatMessage lcdChatMessage;
    struct _qvbw__lcdUserNotes lcdUserNotes;
    struct _qvbw__lcdButtonEvent lcdButtonEvent;
    struct _qvbw__lcdStatus lcdStatus;
    struct _qvbw__lcdInfo lcdInfo;
    struct _qvbw__qvKulvoInfo qvKulvoInfo;
    struct _qvbw__thermalSubsystemInfo thermalSubsystemInfo;
    struct _qvbw__bladeBootInfo bladeBootInfo;
    struct _qvbw__bwZvmMode bwZvmMode;
    struct _qvbw__powerReductionStatus powerReductionStatus;
    struct _qvbw__virtualMediaStatus virtualMediaStatus;
    struct _qvbw__bwMediaDevice bwMediaDevice;
    struct _qvbw__fanZone fanZone;
    // Separate arm from qolviInfo: that one is number 30, this one 44. Reading the Ex struct when
    // the selector says 30 would interpret the wrong type's memory.
    struct _qvbw__qolviInfoEx qolviInfoEx;
    struct _qvbw__caCertsInfo caCertsInfo;
    struct _qvbw__rackTopology2 rackTopology2;
    struct _qvbw__userCertificateInfo userCertificateInfo;
    struct _qvbw__syslogSettings syslogSettings;
    struct _qvbw__powerdelaySettings powerdelaySettings;
    struct _qvbw__usbMediaFirmwareImages usbMediaFirmwareImages;
    // The member name gives the XML element name, so this arm travels as configScripts although
    // its type is called usbMediaConfigScripts.
    struct _qvbw__usbMediaConfigScripts configScripts;
    struct _qvbw__domainInfo domainInfo;
    struct _qvbw__powerCapConfig powerCapConfig;
    struct _qvbw__vlanInfo vlanInfo;
    struct _qvbw__firmwareManagementSettings firmwareManagementSettings;
    struct _qvbw__tamskConfigInfo tamskConfigInfo;
    struct _qvbw__bannerConfigInfo bannerConfigInfo;
    // From here on the arms are simple values instead of structs: numValue is selector 58, and the
    // three strings are 59 to 61.
    xsd__int numValue;
    // string, message and noPayload have the same type and share the same storage, so the value
    // can't show which was sent. Only the selector, and the element name in the XML, keeps them
    // apart.
    xsd__string string;
    xsd__string message;
    // Gives an event that has nothing to report an arm to select, which it needs because the
    // selector in eventInfo is marked as required.
    xsd__string noPayload;
};

struct _qvbw__eventPid {
    xsd__int pid 1;
};

struct _qvbw__eventInfo {
    // Nothing in the declaration ties the event code to the payload arm. Use event to decide what
    // happened and __union_eventInfo to decide which union member may be read; deriving the arm
    // from the code alone risks reading the wrong type.
    enum qvbw__eventType event 1;
    xsd__dateTime eventTimeStamp 1;
    // Optional, but held by value and not through a pointer. A message without the element leaves
    // it at 0, so a missing queue size and a size of 0 look the same to the reader.
    xsd__int queueSize 0;
    // Unlike the selector of the update reply, this one carries the mark 1: the schema demands one
    // of the arms, and a sender must not leave it at 0.
    int __union_eventInfo 1;
    union _qvbw__union_eventInfo union_eventInfo;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__eventInfoArray {
    // Each element holds the whole payload union by value, and a union is as large as its largest
    // arm. An array of small events therefore takes as much memory per entry as one of the biggest
    // payloads.
    int __sizeEventInfo;
    struct _qvbw__eventInfo *eventInfo;
};

struct _qvbw__eventInfoWithoutPayload {
    // Begins with the same three members as eventInfo and ends with the same extra data, but has
    // no selector or union between them. The extra data lies at another offset, so convert member
    // by member and don't cast.
    enum qvbw__eventType event 1;
    xsd__dateTime eventTimeStamp 1;
    xsd__int queueSize 0;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__eventInfoWithoutPayloadArray {
    int __sizeEventInfoWithoutPayload;
    struct _qvbw__eventInfoWithoutPayload *eventInfoWithoutPayload;
};

// There is no separate response struct here: the output is the eventPid element itself. Its pid
// has the name and type of the first argument of the calls below, so keep it for as long as the
// subscription is used, up to and including unSubscribeForEvents.
int qvbw__subscribeForEvents(struct _qvbw__eventPid *response);

struct _qvbw__unSubscribeForEventsResponse {
    // Optional with a default, so a reply without this element still decodes and leaves the
    // default in place. Judge success by the return value of the call and not by whether this
    // member was sent.
    xsd__string returnCodeOk 0 = "";
};
int qvbw__unSubscribeForEvents(xsd__int pid 1, struct _qvbw__unSubscribeForEventsResponse *response);

struct _qvbw__generateHeartbeatResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__generateHeartbeat(xsd__int pid 1, struct _qvbw__generateHeartbeatResponse *response);

struct _qvbw__getEventResponse {
    // Held by value and required, so after a successful call there is a struct to read even if the
    // event is only a heartbeat; check event and the selector before the payload.
    struct _qvbw__eventInfo eventInfo 1;
};
// The two booleans are required, so a caller has to state both on each request. Only pid says
// which subscriber is asking; a process with several subscriptions must not mix them up.
int qvbw__getEvent(xsd__int pid 1, enum xsd__boolean waitTilEventHappens 1, enum xsd__boolean lcdEvents 1, struct _qvbw__getEventResponse *response);

struct _qvbw__getEventWithoutPayloadResponse {
    struct _qvbw__eventInfoWithoutPayload eventInfoWithoutPayload 1;
};
int qvbw__getEventWithoutPayload(xsd__int pid 1, enum xsd__boolean waitTilEventHappens 1, enum xsd__boolean lcdEvents 1, struct _qvbw__getEventWithoutPayloadResponse *response);

struct _qvbw__getAllEventsResponse {
    // Wraps the array struct once more, so the events are reached through
    // eventInfoArray.eventInfo, with the count in eventInfoArray.__sizeEventInfo. Loop by that
    // count: it may be 0, and the list has no end marker.
    struct _qvbw__eventInfoArray eventInfoArray 1;
};
int qvbw__getAllEvents(xsd__int pid 1, enum xsd__boolean waitTilEventHappens 1, enum xsd__boolean lcdEvents 1, struct _qvbw__getAllEventsResponse *response);

struct _qvbw__getAllEventsWithoutPayloadResponse {
    struct _qvbw__eventInfoWithoutPayloadArray eventInfoWithoutPayloadArray 1;
};
int qvbw__getAllEventsWithoutPayload(xsd__int pid 1, enum xsd__boolean waitTilEventHappens 1, enum xsd__boolean lcdEvents 1, struct _qvbw__getAllEventsWithoutPayloadResponse *response);

struct _qvbw__getEventExResponse {
    // Same content as getEventResponse but a type of its own, since in gSOAP the struct name is
    // also the name of the reply element. Code shared by both calls should take the inner
    // eventInfo, not the response.
    struct _qvbw__eventInfo eventInfo 1;
};
// The Ex calls take the same inputs as their plain counterparts plus bwFwVersion, which is
// required and comes last before the response. A change to the common arguments has to be made in
// both families to keep them in step.
int qvbw__getEventEx(xsd__int pid 1, enum xsd__boolean waitTilEventHappens 1, enum xsd__boolean lcdEvents 1, xsd__string bwFwVersion 1, struct _qvbw__getEventExResponse *response);

struct _qvbw__getEventWithoutPayloadExResponse {
    struct _qvbw__eventInfoWithoutPayload eventInfoWithoutPayload 1;
};
int qvbw__getEventWithoutPayloadEx(xsd__int pid 1, enum xsd__boolean waitTilEventHappens 1, enum xsd__boolean lcdEvents 1, xsd__string bwFwVersion 1, struct _qvbw__getEventWithoutPayloadExResponse *response);

struct _qvbw__getAllEventsExResponse {
    struct _qvbw__eventInfoArray eventInfoArray 1;
};
int qvbw__getAllEventsEx(xsd__int pid 1, enum xsd__boolean waitTilEventHappens 1, enum xsd__boolean lcdEvents 1, xsd__string bwFwVersion 1, struct _qvbw__getAllEventsExResponse *response);

struct _qvbw__getAllEventsWithoutPayloadExResponse {
    struct _qvbw__eventInfoWithoutPayloadArray eventInfoWithoutPayloadArray 1;
};
// The type ids given at the top of Events.h end at 1794 and the fault types start at 1795. A type
// or operation added anywhere above, each of which takes ids of its own, would push the fault ids
// up.
int qvbw__getAllEventsWithoutPayloadEx(xsd__int pid 1, enum xsd__boolean waitTilEventHappens 1, enum xsd__boolean lcdEvents 1, xsd__string bwFwVersion 1, struct _qvbw__getAllEventsWithoutPayloadExResponse *response);
