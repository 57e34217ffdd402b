// Interface definition of the domain manager's SOAP service, for soapcpp2 -qzvm.
//
// Classes are declared up front in a fixed order, because the generator numbers types in
// declaration order and the numbering must not move when members are added. Classes the
// program does not reach yet stand as empty placeholders in their place.
//
// The domain manager uses the WS-Security header of the global binding: its session-key token
// is a member of that binding's wsse:Security block, so this binding declares no header. The
// namespace URIs are those of the program's one namespace table (bayward/TavuNamespaces.h).

//gsoap qvzvm schema namespace: http://zvm.invalid/dvz/net/zvm/resourceModel
//gsoap qvzvm schema form: qualified
//gsoap qvzvd schema namespace: http://zvm.invalid/dvz/net/zvm/resourceDomain
//gsoap qvzvd schema form: qualified

//gsoap qvzvm service name: zvm
//gsoap qvzvm service type: zvmPortType
//gsoap qvzvm service port: https://localhost:18081/zv
//gsoap qvzvm service namespace: http://zvm.invalid/dvz/net/zvm/resourceModel
//gsoap qvzvm service transport: http://schemas.xmlsoap.org/soap/http
//gsoap qvzvm service style: document
//gsoap qvzvm service encoding: literal

#import "stlvector.h"

// The schema's 8-bit integer becomes a plain char, so members such as bayNumber or numberOfCpus
// hold small numbers and not text. Convert to int before printing: a value of 8 written to a
// character stream comes out as a backspace.
typedef char xsd__byte;

// Forward declarations fix the type ids: classes are numbered in the order declared here.
class qvzvm__ZvEvent;
// The forward names also let the definitions further down refer to classes that follow them.
// qvzvm__FcZvModuleG1Status, for instance, points at qvzvm__ArrayOfFcFabric, which is defined only
// after it.
class qvzvm__ArrayOfZvEvents;
class qvzvm__ArrayOfZvObjectType;
class qvzvm__extraData;
class qvzvm__x509CertificateInfo;
class qvzvm__certificates;
class qvzvm__ArrayOfX509CertificateInfo;
class qvzvm__userPermissions;
class qvzvm__userInfo;
class qvzvm__userSession;
class qvzvm__QvZvmSessionKeyToken;
class qvzvm__faultInfo;
class qvzvm__sysLog;
class qvzvm__FwVersionInfo;
class qvzvm__FwImageInfo;
class qvzvm__FwUpdateStatus;
class qvzvm__trapInfo;
class qvzvm__trapInfoArray;
class qvzvm__snmpInfo;
class qvzvm__ServerBayStatus;
class qvzvm__ServerBayInfo;
class qvzvm__ServerBay;
class qvzvm__ServerZvPersonalityRange;
class qvzvm__FcModulePortConfig;
class qvzvm__FcModulePortStatus;
class qvzvm__FcModulePortInfo;
class qvzvm__FcModulePort;
class qvzvm__ArrayOfFcModulePort;
class qvzvm__FcZvModuleG1Status;
class qvzvm__FcZvModuleG1Info;
class qvzvm__FcAdjacentZvModule;
class qvzvm__ArrayOfFcAdjacentZvModule;
class qvzvm__FcZvModuleG1;
class qvzvm__ArrayOfFcZvModuleG1;
class qvzvm__FcFabricStatus;
class qvzvm__FcFabricInfo;
class qvzvm__FcFabricConfig;
class qvzvm__FcFabric;
class qvzvm__ArrayOfFcFabric;
class qvzvm__FcFabricCollectionStatus;
class qvzvm__FcFabricCollectionInfo;
class qvzvm__FcFabricCollectionConfig;
class qvzvm__FcFabricCollection;
class qvzvm__FcServerPortStatus;
class qvzvm__FcServerPortInfo;
class qvzvm__FcServerPort;
class qvzvm__ArrayOfFcServerPort;
class qvzvm__ArrayOfFcInitiatorStatus;
class qvzvm__FcZvProfileConnectionStatus;
class qvzvm__ArrayOfFcBootTargetConfigs;
class qvzvm__ArrayOfFcInitiatorConfigs;
class qvzvm__FcZvProfileConnectionConfig;
class qvzvm__FcZvProfileConnection;
class qvzvm__EnetNetworkSummary;
class qvzvm__EnetNetworkServerSummary;
class qvzvm__EnetModulePortConfigIn;
class qvzvm__EnetModulePortPluggableConnectorInformation;
class qvzvm__EnetModulePortStatistics;
class qvzvm__EnetModulePortStatus;
class qvzvm__EnetModulePortConfig;
class qvzvm__EnetModulePortInfo;
class qvzvm__EnetServerPortStatus;
class qvzvm__EnetServerPortInfo;
class qvzvm__EnetServerPort;
class qvzvm__EnetZvProfileConnectionInfo;
class qvzvm__EnetZvProfileConnectionConfig;
class qvzvm__EnetZvProfileConnection;
class qvzvm__ZvDomainStatus;
class qvzvm__ZvDomainConfig;
class qvzvm__ZvDomainInfo;
class qvzvm__ServerBladeInfo;
class qvzvm__ArrayOfFwUpdateStatus;
class qvzvm__ArrayOfFwImageInfo;
class qvzvm__ArrayOfServerBay;
class qvzvm__ArrayOfEnetModulePortConfigIn;
class qvzvm__ArrayOfEnetModulePortConfig;
class qvzvm__ArrayOfServerBladeInfo;
class qvzvm__ArrayOfEnetServerPort;
class qvzvm__PhysicalServerConfig;
class qvzvm__PhysicalServerStatus;
class qvzvm__PhysicalServerInfo;
class qvzvm__SNMPInfo;
class qvzvm__EnclosureStatus;
class qvzvm__ipv6AddressArray;
class qvzvm__EnclosureInfo;
class qvzvm__EnetNetworkCollectionStatus;
class qvzvm__EnetNetworkCollectionInfo;
class qvzvm__EnetNetworkCollectionConfig;
class qvzvm__EnetNetworkStatus;
class qvzvm__EnetNetworkInfo;
class qvzvm__EnetNetworkConfig;
class qvzvm__EnetModulePort;
class qvzvm__TrapInfo;
class qvzvm__ArrayOfServerZvPersonalityRange;
class qvzvm__ArrayOfTrapInfo;
class qvzvm__ArrayOfFcZvProfileConnection;
class qvzvm__ArrayOfEnetZvProfileConnection;
class qvzvm__ArrayOfEnetModulePort;
class qvzvm__EnetInterConnectLink;
class qvzvm__ArrayOfEnetInterConnectLink;
class qvzvm__EnetModuleUplinkPortSetStatus;
class qvzvm__EnetModuleUplinkPortSetInfo;
class qvzvm__EnetModuleUplinkPortSetConfig;
class qvzvm__UnknownModuleStatus;
class qvzvm__UnknownModuleInfo;
class qvzvm__EnetZvModuleG1Status;
class qvzvm__EnetZvModuleG1Info;
class qvzvm__EnetModuleUplinkPortSet;
class qvzvm__UnknownModule;
class qvzvm__EnetZvModuleG1;
class qvzvm__EnetNetwork;
class qvzvm__EnetNetworkCollection;
class qvzvm__PhysicalServer;
class qvzvm__ServerZvProfileStatus;
class qvzvm__ServerZvProfileInfo;
class qvzvm__ServerZvProfileConfig;
class qvzvm__ServerZvProfile;
class qvzvm__Enclosure;
class qvzvm__ArrayOfEnetModuleUplinkPortSet;
class qvzvm__ArrayOfEnetNetwork;
class qvzvm__ArrayOfEnetZvModuleG1;
class qvzvm__ArrayOfUnknownModule;
class qvzvm__ArrayOfPhysicalServer;
class qvzvm__ArrayOfServerZvProfile;
class qvzvm__ArrayOfEnclosure;
class qvzvm__userInfoArray;
class qvzvm__userSessionArray;
class qvzvm__PhysicalResourceCollection;
class qvzvm__LogicalResourceCollection;
class qvzvm__ZvDomain;
class qvzvm__EnetMirrorDownlinkConfig;
class qvzvm__ArrayOfEnetMirrorDownlinkConfig;
class qvzvm__EnetPortMirrorConfig;
class qvzvm__stagedFirmwareInfo;
class qvzvm__fwModeInfo;
class qvzvm__featureInfo;
class qvzvm__SetXmlConfigBlob;
class qvzvm__ArrayOfSetXmlConfigBlob;
class qvzvm__SetXmlConfigBlobResponse;
class qvzvm__ArrayOfSetXmlConfigBlobResponse;
class qvzvm__GetXmlConfigBlob;
class qvzvm__ArrayOfGetXmlConfigBlob;
class qvzvm__GetXmlConfigBlobResponse;
class qvzvm__ArrayOfGetXmlConfigBlobResponse;
// From here to the end of the qvzvm block the names start with an underscore. In gSOAP that marks
// the type of a global element, here the body of one request or reply, while the classes above are
// named schema types used inside those bodies.
class _qvzvm__isLDAPUser;
class _qvzvm__isLDAPUserResponse;
class _qvzvm__isRADIUSUser;
class _qvzvm__isRADIUSUserResponse;
class _qvzvm__isTACACSUser;
class _qvzvm__isTACACSUserResponse;
class _qvzvm__testRADIUSConfig;
class _qvzvm__testRADIUSConfigResponse;
class _qvzvm__testTACACSConfig;
class _qvzvm__testTACACSConfigResponse;
class _qvzvm__recoverEnclosureCredentials;
class _qvzvm__recoverStaleConfiguration;
class _qvzvm__resetHtmlServer;
class _qvzvm__queryStagedFirmware;
class _qvzvm__queryStagedFirmwareReleaseNotes;
class _qvzvm__queryStagedFirmwareImages;
class _qvzvm__queryStagedFirmwareImageReleaseNotes;
class _qvzvm__deployZvEthernetModuleFirmware;
class _qvzvm__queryZvEthernetModuleFirmwareUpdateStatuses;
class _qvzvm__queryZvEthernetModuleFirmwareUpdateStatus;
class _qvzvm__deployZvFcModuleFirmware;
class _qvzvm__queryZvFcModuleFirmwareUpdateStatuses;
class _qvzvm__queryZvFcModuleFirmwareUpdateStatus;
class _qvzvm__activateZvEthernetModuleFirmware;
class _qvzvm__showEnetZvModuleDump;
class _qvzvm__recoverEnclosureCredentialsResponse;
class _qvzvm__recoverStaleConfigurationResponse;
class _qvzvm__resetHtmlServerResponse;
class _qvzvm__queryStagedFirmwareResponse;
class _qvzvm__queryStagedFirmwareReleaseNotesResponse;
class _qvzvm__queryStagedFirmwareImagesResponse;
class _qvzvm__queryStagedFirmwareImageReleaseNotesResponse;
class _qvzvm__deployZvFcModuleFirmwareResponse;
class _qvzvm__queryZvFcModuleFirmwareUpdateStatusesResponse;
class _qvzvm__queryZvFcModuleFirmwareUpdateStatusResponse;
class _qvzvm__deployZvEthernetModuleFirmwareResponse;
class _qvzvm__queryZvEthernetModuleFirmwareUpdateStatusesResponse;
class _qvzvm__queryZvEthernetModuleFirmwareUpdateStatusResponse;
class _qvzvm__activateZvEthernetModuleFirmwareResponse;
class _qvzvm__showEnetZvModuleDumpResponse;
class _qvzvm__getCertificateInfoArray;
class _qvzvm__getCertificateInfoArrayResponse;
class _qvzvm__testLDAPConfig;
class _qvzvm__testLDAPConfigResponse;
class _qvzvm__getSslCertificateInfo;
class _qvzvm__getSslCertificateInfoResponse;
class _qvzvm__createCertificateRequest;
class _qvzvm__createCertificateRequestResponse;
class _qvzvm__createSelfSignedCertificate;
class _qvzvm__createSelfSignedCertificateResponse;
class _qvzvm__lockFirmwareUpdate;
class _qvzvm__lockFirmwareUpdateResponse;
class _qvzvm__stageFirmware;
class _qvzvm__stageFirmwareResponse;
class _qvzvm__deployAndActivateFirmware;
class _qvzvm__deployAndActivateFirmwareResponse;
class _qvzvm__queryFirmwareUpdateStatuses;
class _qvzvm__queryFirmwareUpdateStatusesResponse;
class _qvzvm__clearFirmwareUpdate;
class _qvzvm__clearFirmwareUpdateResponse;
class _qvzvm__acknowledgeFirmwareUpdate;
class _qvzvm__acknowledgeFirmwareUpdateResponse;
class _qvzvm__acknowledgeFirmwareUpdateError;
class _qvzvm__acknowledgeFirmwareUpdateErrorResponse;
class _qvzvm__removeCertificate;
class _qvzvm__removeCertificateResponse;
class _qvzvm__downloadCertificate;
class _qvzvm__downloadCertificateResponse;
class _qvzvm__setCertificate;
class _qvzvm__setCertificateResponse;
class _qvzvm__getDomainMode;
class _qvzvm__getDomainModeResponse;
class _qvzvm__getSysLog;
class _qvzvm__getSysLogResponse;
class _qvzvm__updateMacUserPool;
class _qvzvm__addMacUserPool;
class _qvzvm__updateWwnUserPool;
class _qvzvm__addWwnUserPool;
class _qvzvm__resetStatistics;
class _qvzvm__getCurrentAccessLevel;
class _qvzvm__getCurrentAccessLevelResponse;
class _qvzvm__addUser;
class _qvzvm__addUserResponse;
class _qvzvm__removeUser;
class _qvzvm__removeUserResponse;
class _qvzvm__enableUser;
class _qvzvm__enableUserResponse;
class _qvzvm__disableUser;
class _qvzvm__disableUserResponse;
class _qvzvm__setUserPassword;
class _qvzvm__setUserPasswordResponse;
class _qvzvm__getUsers;
class _qvzvm__getUsersResponse;
class _qvzvm__getUserSessions;
class _qvzvm__getUserSessionsResponse;
class _qvzvm__modUser;
class _qvzvm__modUserResponse;
class _qvzvm__userLogOut;
class _qvzvm__userLogOutResponse;
class _qvzvm__userLogIn;
class _qvzvm__userLogInResponse;
class _qvzvm__getUserInfo;
class _qvzvm__getUserInfoResponse;
class _qvzvm__registerForZvEvents;
class _qvzvm__registerForZvEventsResponse;
class _qvzvm__unregisterForZvEvents;
class _qvzvm__unregisterForZvEventsResponse;
class _qvzvm__getZvEvents;
class _qvzvm__getZvEventsResponse;
class _qvzvm__pressServerPowerButton;
class _qvzvm__setServerPowerButton;
class _qvzvm__setLed;
class _qvzvm__createUnsharedEnetNetwork;
class _qvzvm__createEnetNetwork;
class _qvzvm__removeFcModule;
class _qvzvm__removeEnetModuleUplinkPortSet;
class _qvzvm__removeEnetModule;
class _qvzvm__destroyDomain;
class _qvzvm__removeEnetNetwork;
class _qvzvm__updateEnetModuleUplinkPortSet;
class _qvzvm__updateEnetNetwork;
class _qvzvm__updateUnsharedEnetNetwork;
class _qvzvm__createEnetModuleUplinkPortSet;
class _qvzvm__updateServerZvProfile;
class _qvzvm__checkpointState;
class _qvzvm__createServerZvProfile;
class _qvzvm__removeServerZvProfile;
class _qvzvm__updateFcFabric;
class _qvzvm__updateFcFabricCollection;
class _qvzvm__updateEnetNetworkCollection;
class _qvzvm__showSNMPInfo;
class _qvzvm__updateSNMPInfo;
class _qvzvm__updateZvDomainStaticIpSettings;
class _qvzvm__updateZvDomain;
class _qvzvm__disableUserDb;
class _qvzvm__disableUserDbResponse;
class _qvzvm__enableUserDb;
class _qvzvm__enableUserDbResponse;
class _qvzvm__isEnabledUserDb;
class _qvzvm__isEnabledUserDbResponse;
class _qvzvm__refreshStatus;
class _qvzvm__showZvDomain;
class _qvzvm__showFcModulePort;
class _qvzvm__showEnetModulePort;
class _qvzvm__showEnetModulePorts;
class _qvzvm__showEnetModuleUplinkPortSet;
class _qvzvm__showEnetModuleUplinkPortSets;
class _qvzvm__showEnetNetworkCollection;
class _qvzvm__showFcFabricCollection;
class _qvzvm__showFcFabric;
class _qvzvm__showFcAdjacentZvModules;
class _qvzvm__showFcFabrics;
class _qvzvm__showEnetNetwork;
class _qvzvm__showEnetNetworks;
class _qvzvm__showEnetInterConnectLinks;
class _qvzvm__showLogicalResourceCollection;
class _qvzvm__showServerBay;
class _qvzvm__showServerBays;
class _qvzvm__showPhysicalServer;
class _qvzvm__showPhysicalServers;
class _qvzvm__showUnknownModule;
class _qvzvm__showUnknownModules;
class _qvzvm__showFcZvModuleG1s;
class _qvzvm__showEnetZvModuleG1s;
class _qvzvm__setXmlConfig;
class _qvzvm__setXmlConfigResponse;
class _qvzvm__getXmlConfig;
class _qvzvm__getXmlConfigResponse;
class _qvzvm__showEnclosure;
class _qvzvm__showEnclosures;
class _qvzvm__showServerZvProfile;
class _qvzvm__showServerZvProfiles;
class _qvzvm__assignServerZvProfile;
class _qvzvm__findEnclosure;
class _qvzvm__retrieveStateChangeCounters;
class _qvzvm__performTestAction;
class _qvzvm__performTestActionResponse;
class _qvzvm__changeEnclosureZvMode;
class _qvzvm__importEnclosure;
class _qvzvm__showServerZvProfileResponse;
class _qvzvm__showServerZvProfilesResponse;
class _qvzvm__showEnclosureResponse;
class _qvzvm__showEnclosuresResponse;
class _qvzvm__showUnknownModuleResponse;
class _qvzvm__showUnknownModulesResponse;
class _qvzvm__showFcZvModuleG1sResponse;
class _qvzvm__showServerBayResponse;
class _qvzvm__showServerBaysResponse;
class _qvzvm__showPhysicalServerResponse;
class _qvzvm__showPhysicalServersResponse;
class _qvzvm__showEnetInterConnectLinksResponse;
class _qvzvm__showEnetZvModuleG1sResponse;
class _qvzvm__showLogicalResourceCollectionResponse;
class _qvzvm__showFcZvModuleG1;
class _qvzvm__showEnetZvModuleG1;
class _qvzvm__setPortMirror;
class _qvzvm__getPortMirror;
class _qvzvm__refreshStatusResponse;
class _qvzvm__showZvDomainResponse;
class _qvzvm__updateFcFabricResponse;
class _qvzvm__updateFcFabricCollectionResponse;
class _qvzvm__updateEnetNetworkCollectionResponse;
class _qvzvm__showSNMPInfoResponse;
class _qvzvm__updateSNMPInfoResponse;
class _qvzvm__updateZvDomainStaticIpSettingsResponse;
class _qvzvm__updateZvDomainResponse;
class _qvzvm__showEnetNetworkCollectionResponse;
class _qvzvm__showFcFabricCollectionResponse;
class _qvzvm__showFcModulePortResponse;
class _qvzvm__showEnetModulePortResponse;
class _qvzvm__showEnetModulePortsResponse;
class _qvzvm__showEnetModuleUplinkPortSetResponse;
class _qvzvm__showEnetModuleUplinkPortSetsResponse;
class _qvzvm__showFcAdjacentZvModulesResponse;
class _qvzvm__showFcFabricsResponse;
class _qvzvm__showFcFabricResponse;
class _qvzvm__showEnetNetworksResponse;
class _qvzvm__showEnetNetworkResponse;
class _qvzvm__showFcZvModuleG1Response;
class _qvzvm__showEnetZvModuleG1Response;
class _qvzvm__addMacUserPoolResponse;
class _qvzvm__updateMacUserPoolResponse;
class _qvzvm__addWwnUserPoolResponse;
class _qvzvm__updateWwnUserPoolResponse;
class _qvzvm__resetStatisticsResponse;
class _qvzvm__pressServerPowerButtonResponse;
class _qvzvm__setServerPowerButtonResponse;
class _qvzvm__setLedResponse;
class _qvzvm__createUnsharedEnetNetworkResponse;
class _qvzvm__createEnetNetworkResponse;
class _qvzvm__removeEnetModuleUplinkPortSetResponse;
class _qvzvm__removeFcModuleResponse;
class _qvzvm__removeEnetModuleResponse;
class _qvzvm__destroyDomainResponse;
class _qvzvm__removeEnetNetworkResponse;
class _qvzvm__updateEnetModuleUplinkPortSetResponse;
class _qvzvm__updateUnsharedEnetNetworkResponse;
class _qvzvm__updateEnetNetworkResponse;
class _qvzvm__createEnetModuleUplinkPortSetResponse;
class _qvzvm__updateServerZvProfileResponse;
class _qvzvm__checkpointStateResponse;
class _qvzvm__createServerZvProfileResponse;
class _qvzvm__removeServerZvProfileResponse;
class _qvzvm__assignServerZvProfileResponse;
class _qvzvm__findEnclosureResponse;
class _qvzvm__retrieveStateChangeCountersResponse;
class _qvzvm__changeEnclosureZvModeResponse;
class _qvzvm__importEnclosureResponse;
class _qvzvm__setPortMirrorResponse;
class _qvzvm__getPortMirrorResponse;
// The second namespace begins. Several names occur in both, such as FcModulePort, EnetNetwork or
// ZvEvent, but the pairs are separate types with different members, so a pointer to one cannot be
// passed for the other.
class qvzvd__CommonLogicalAttributes;
class qvzvd__FcModulePort;
class qvzvd__ArrayOfFcModulePort;
class qvzvd__FcLogicalPort;
class qvzvd__ArrayOfFcLogicalPort;
class qvzvd__FcFabric;
class qvzvd__ArrayOfFcFabric;
class qvzvd__ArrayOfZvObjectType;
class qvzvd__UserAccessPermissions;
class qvzvd__UserConfig;
class qvzvd__ArrayOfUserConfig;
class qvzvd__ArrayOfFcPortConfig;
class qvzvd__FcPortConfig;
class qvzvd__FcLogicalPortConfig;
class qvzvd__ArrayOfFcLogicalPortConfig;
class qvzvd__FcFabricConfig;
class qvzvd__ArrayOfFcFabricConfig;
class qvzvd__FcCommonConfig;
class qvzvd__FcCommonUniqueConfig;
class qvzvd__EnetCommonConfig;
class qvzvd__DomainCommonConfig;
class qvzvd__EnetCommonUniqueConfig;
class qvzvd__EnetUplinkSetConfig;
class qvzvd__ArrayOfEnetUplinkSetConfig;
class qvzvd__EnetNetworkConfig;
class qvzvd__SharedEnetNetworkConfig;
class qvzvd__ArrayOfEnetPortConfig;
class qvzvd__EnetPortConfig;
class qvzvd__ArrayOfHwAddress;
class qvzvd__vNetVlanPair;
class qvzvd__ArrayOfvNetVlanPairs;
class qvzvd__SharedServerDownlinks;
class qvzvd__EnetZvProfileConnectionConfig;
class qvzvd__ArrayOfEnetZvProfileConnectionConfig;
class qvzvd__ServerZvProfileConfig;
class qvzvd__ArrayOfServerZvProfileConfig;
class qvzvd__FcZvProfileConnectionConfig;
class qvzvd__ArrayOfFcZvProfileConnectionConfig;
class qvzvd__RemoteLogConfig;
class qvzvd__ArrayOfRemoteLogConfig;
class qvzvd__CommonIOModuleConfig;
class qvzvd__ArrayOfCommonIOModuleConfig;
class qvzvd__CommonUniqueConfig;
class qvzvd__DomainUniqueConfig;
class qvzvd__TrapConfig;
class qvzvd__ArrayOfTrapConfig;
class qvzvd__SnmpConfig;
class qvzvd__ArrayOfSharedEnetNetworkConfig;
class qvzvd__ArrayOfEnetNetworkConfig;
class qvzvd__HwAddressPool;
class qvzvd__ArrayOfHwAddressPool;
class qvzvd__DomainConfig;
class qvzvd__DomainProfilesConfig;
class qvzvd__DomainUsersConfig;
class qvzvd__DomainBaseConfig;
class qvzvd__LDAPConfig;
class qvzvd__RADIUSConfig;
class qvzvd__TACACSConfig;
class qvzvd__LDAPGroup;
class qvzvd__ArrayOfLDAPGroups;
class qvzvd__OperationConfig;
class qvzvd__ArrayOfOperationConfig;
class qvzvd__RoleOperationConfig;
class qvzvd__ArrayOfRoleOperationConfigs;
class qvzvd__ArrayOfRoleConfigs;
class qvzvd__ArrayOfRADIUSGroups;
class qvzvd__RADIUSGroup;
class qvzvd__StrongPasswordConfig;
class qvzvd__RoleConfig;
class qvzvd__ArrayOfCertificateConfig;
class qvzvd__AccessConfig;
class qvzvd__ZvEvent;
class qvzvd__ArrayOfZvEvents;
class qvzvd__EnetServerPort;
class qvzvd__ArrayOfEnetServerPort;
class qvzvd__FcServerPort;
class qvzvd__ArrayOfFcServerPort;
class qvzvd__DeviceBay;
class qvzvd__PhysicalServer;
class qvzvd__ArrayOfPhysicalServer;
class qvzvd__Enclosure;
class qvzvd__ArrayOfEnclosure;
class qvzvd__ArrayOfDeviceBay;
class qvzvd__ConfigurationObjectStatus;
class qvzvd__ArrayOfConfigurationObjectStatus;
class qvzvd__ArrayOfObjectId;
class qvzvd__LastConfigurationUpdate;
class qvzvd__DomainStatus;
class qvzvd__userPermissions;
class qvzvd__userInfo;
class qvzvd__iSCSIBootVolConfig;
class qvzvd__NetworkAddress;
class qvzvd__TargetNetworkAddress;
class qvzvd__AuthenticationConfig;
class qvzvd__iSCSIBootConfig;
class qvzvd__iSCSIInitiatorConfig;
class qvzvd__iSCSIBootParam;
class qvzvd__iSCSIZvProfileConnectionConfig;
class qvzvd__ArrayOfiSCSIZvProfileConnectionConfig;
class qvzvd__FcPhysicalPortMapping;
class qvzvd__ArrayOfFCoEZvProfileConnection;
class qvzvd__iSCSIZvProfileConnection;
class qvzvd__ArrayOfiSCSIZvProfileConnection;
class qvzvd__FcBootTargetConfig;
class qvzvd__FcInitiatorConfig;
class qvzvd__FcInitiatorStatus;
class qvzvd__FCoEZvProfileConnectionConfig;
class qvzvd__FCoEZvProfileConnection;
class qvzvd__FcZvProfileConnection;
class qvzvd__ArrayOfFcZvProfileConnection;
class qvzvd__EnetZvProfileConnection;
class qvzvd__ArrayOfEnetZvProfileConnection;
class qvzvd__ServerZvProfile;
class qvzvd__ArrayOfServerZvProfile;
class qvzvd__NetworkAccessGroup;
class qvzvd__ArrayOfNetworkAccessGroup;
class qvzvd__NetworkAccessGroupConfig;
class qvzvd__ArrayOfNetworkAccessGroupConfig;
class qvzvd__EnetNetworkInformation;
class qvzvd__VirtualIdSettings;
class qvzvd__ProfileUniqueConfig;
class qvzvd__ProfileUniqueInformation;
class qvzvd__FcUniqueInformation;
class qvzvd__EnetUniqueInformation;
class qvzvd__DomainUniqueInformation;
class qvzvd__EnetModuleUplinkSet;
class qvzvd__ArrayOfEnetModuleUplinkSet;
class qvzvd__CommonEnetNetworkAttributes;
class qvzvd__EnetNetwork;
class qvzvd__TextLogFile;
class qvzvd__SharedEnetNetwork;
class qvzvd__ArrayOfSharedEnetNetwork;
class qvzvd__ArrayOfEnetNetwork;
class qvzvd__UnknownModule;
class qvzvd__ArrayOfUnknownModule;
class qvzvd__DccInformation;
class qvzvd__DcBxInformation;
class qvzvd__PhysicalPortMapping;
class qvzvd__BayGroupOrdering;
class qvzvd__ArrayOfBayGroupOrdering;
class qvzvd__FcBayGroup;
class qvzvd__FcSlice;
class qvzvd__FcAttributes;
class qvzvd__CommonIoModuleAttributes;
class qvzvd__CommonPhysicalAttributes;
class qvzvd__EnetZvModuleG1;
class qvzvd__FcZvModuleG1;
class qvzvd__ArrayOfFcZvModuleG1;
class qvzvd__ArrayOfEnetZvModuleG1;
class qvzvd__ArrayOfFcBayGroups;
class qvzvd__ArrayOfFcSlices;
class qvzvd__EnetModulePort;
class qvzvd__ArrayOfEnetModulePort;
class qvzvd__DomainInformation;
class qvzvd__InterconnectInformationResponse;
// Request and reply elements of the second namespace. The operations that use them still carry the
// qvzvm prefix, so the prefix of an operation does not tell which namespace its message classes
// come from.
class _qvzvd__setZvXmlBaseConfiguration;
class _qvzvd__setZvXmlBaseConfigurationResponse;
class _qvzvd__setZvUniqueConfiguration;
class _qvzvd__getZvXmlUniqueConfiguration;
class _qvzvd__getZvXmlUniqueConfigurationResponse;
class _qvzvd__setZvXmlProfilesConfiguration;
class _qvzvd__setZvXmlProfilesConfigurationResponse;
class _qvzvd__setZvXmlUniqueConfiguration;
class _qvzvd__setZvXmlUniqueConfigurationResponse;
class _qvzvd__setZvUniqueConfigurationResponse;
class _qvzvd__getZvXmlBaseConfiguration;
class _qvzvd__getZvXmlBaseConfigurationResponse;
class _qvzvd__getZvXmlDomainConfiguration;
class _qvzvd__getZvXmlDomainConfigurationResponse;
class _qvzvd__getZvUniqueConfiguration;
class _qvzvd__getZvUniqueConfigurationResponse;
class _qvzvd__getZvXmlProfilesConfiguration;
class _qvzvd__getZvXmlProfilesConfigurationResponse;
class _qvzvd__pressPhysicalServerPowerButton;
class _qvzvd__pressPhysicalServerPowerButtonResponse;
class _qvzvd__authenticateLocalEnclosure;
class _qvzvd__authenticateLocalEnclosureResponse;
class _qvzvd__authenticateRemoteEnclosure;
class _qvzvd__authenticateRemoteEnclosureResponse;
class _qvzvd__importRemoteEnclosure;
class _qvzvd__importRemoteEnclosureResponse;
class _qvzvd__importLocalEnclosure;
class _qvzvd__importLocalEnclosureResponse;
class _qvzvd__deleteEnetModuleUplinkSets;
class _qvzvd__deleteEnetModuleUplinkSetsResponse;
class _qvzvd__deleteEnetNetworks;
class _qvzvd__deleteEnetNetworksResponse;
class _qvzvd__deleteManagedObjects;
class _qvzvd__deleteManagedObjectsResponse;
class _qvzvd__getZvPhysicalServers;
class _qvzvd__getZvPhysicalServersResponse;
class _qvzvd__getZvEnclosures;
class _qvzvd__getZvEnclosuresResponse;
class _qvzvd__getZvDeviceBays;
class _qvzvd__getZvDeviceBaysResponse;
class _qvzvd__showDomainStatus;
class _qvzvd__showDomainStatusResponse;
class _qvzvd__showDomainOverview;
class _qvzvd__showDomainOverviewResponse;
class _qvzvd__assumeExternalProfileControl;
class _qvzvd__assumeExternalProfileControlResponse;
class _qvzvd__releaseExternalProfileControl;
class _qvzvd__releaseExternalProfileControlResponse;
class _qvzvd__registerForZvEvents;
class _qvzvd__registerForZvEventsResponse;
class _qvzvd__unregisterForZvEvents;
class _qvzvd__unregisterForZvEventsResponse;
class _qvzvd__getZvEvents;
class _qvzvd__getZvEventsResponse;
class _qvzvd__clearUserSshKeys;
class _qvzvd__clearUserSshKeysResponse;
class _qvzvd__setUserSshKeys;
class _qvzvd__setUserSshKeysResponse;
class _qvzvd__getUserSshKeys;
class _qvzvd__getUserSshKeysResponse;
class _qvzvd__loadUserSshKeys;
class _qvzvd__loadUserSshKeysResponse;
class _qvzvd__getSshFingerprint;
class _qvzvd__getSshFingerprintResponse;
class _qvzvd__getLDAPConfig;
class _qvzvd__getLDAPConfigResponse;
class _qvzvd__setLDAPConfig;
class _qvzvd__setLDAPConfigResponse;
class _qvzvd__getLDAPGroups;
class _qvzvd__getLDAPGroupsResponse;
class _qvzvd__addLDAPGroup;
class _qvzvd__addLDAPGroupResponse;
class _qvzvd__modifyLDAPGroup;
class _qvzvd__modifyLDAPGroupResponse;
class _qvzvd__removeLDAPGroup;
class _qvzvd__removeLDAPGroupResponse;
class _qvzvd__resetZvm;
class _qvzvd__resetZvmResponse;
class _qvzvd__setExternalManager;
class _qvzvd__setExternalManagerResponse;
class _qvzvd__removeExternalManager;
class _qvzvd__removeExternalManagerResponse;
class _qvzvd__resumeExternalManager;
class _qvzvd__resumeExternalManagerResponse;
class _qvzvd__suspendExternalManager;
class _qvzvd__suspendExternalManagerResponse;
class _qvzvd__setExternalManagerPassword;
class _qvzvd__setExternalManagerPasswordResponse;
class _qvzvd__showExternalManager;
class _qvzvd__showExternalManagerResponse;
class _qvzvd__modExternalManager;
class _qvzvd__modExternalManagerResponse;
class _qvzvd__assignServerZvProfileToBay;
class _qvzvd__assignServerZvProfileToBayResponse;
class _qvzvd__getZvBaseConfiguration;
class _qvzvd__getZvBaseConfigurationResponse;
class _qvzvd__setZvBaseConfiguration;
class _qvzvd__setZvBaseConfigurationResponse;
class _qvzvd__replaceEnclosure;
class _qvzvd__replaceEnclosureResponse;
class _qvzvd__showZvFcFabrics;
class _qvzvd__showZvFcFabricsResponse;
class _qvzvd__showZvFcLogicalPorts;
class _qvzvd__showZvFcLogicalPortsResponse;
class _qvzvd__sendTestLog;
class _qvzvd__sendTestLogResponse;
class _qvzvd__showManagedObjects;
class _qvzvd__showManagedObjectsResponse;
class _qvzvd__performManagedObjectsOperation;
// Appending a class after this one leaves the ids of the classes above alone. Inserting one
// further up would shift the id of each class behind the insertion.
class _qvzvd__performManagedObjectsOperationResponse;

// Enumerations, in catalogue order. The wire text of each value follows from its identifier:
// "_" stands for "-", "_x0020" for a blank, and a leading "_" lets a text start with a digit.
enum qvzvm__ZvEventChangeType
{
    // Enumerators count from 0, so OBJ_ADD is 0 and NONE is 3. By the naming rule above OBJ_ADD
    // travels as "OBJ-ADD": renaming an enumerator changes the message text, while reordering
    // changes the number in memory.
    qvzvm__ZvEventChangeType__OBJ_ADD,
    qvzvm__ZvEventChangeType__OBJ_MOD,
    qvzvm__ZvEventChangeType__OBJ_DEL,
    qvzvm__ZvEventChangeType__NONE
};
// The unknown chassis is value 0. A cleared member therefore does not pass for a known chassis
// type.
enum qvzvm__EnclosureChassisType
{
    qvzvm__EnclosureChassisType__ENC_TYPE_UNKNOWN,
    qvzvm__EnclosureChassisType__ENC_TYPE_TOLK_L,
    qvzvm__EnclosureChassisType__ENC_TYPE_TOLK_S,
    qvzvm__EnclosureChassisType__ENC_TYPE_RACK1
};
// REDUNDANT, value 4, is the one state in which the checkpoint counts as redundant. A queued or
// pending checkpoint has its own value, so test for REDUNDANT itself rather than for the absence
// of REDUNDANCY_NOT_CONFIGURED.
enum qvzvm__CheckpointRedundancyState
{
    qvzvm__CheckpointRedundancyState__UNKNOWN,
    qvzvm__CheckpointRedundancyState__REDUNDANCY_NOT_CONFIGURED,
    qvzvm__CheckpointRedundancyState__CHECKPOINT_IN_QUEUE,
    qvzvm__CheckpointRedundancyState__REDUNDANCY_PENDING,
    qvzvm__CheckpointRedundancyState__REDUNDANT
};
// Two values stand for a missing type: UNKNOWN_TYPE is 0 and TYPE_NOT_SET is 20. Code that filters
// out untyped events has to look at both.
enum qvzvm__ZvObjectType
{
    qvzvm__ZvObjectType__UNKNOWN_TYPE,
    qvzvm__ZvObjectType__DOMAIN,
    qvzvm__ZvObjectType__SHARED_PORT_SET,
    qvzvm__ZvObjectType__ZV_FC_MODULE_UPLINK_SET,
    qvzvm__ZvObjectType__NETWORK,
    qvzvm__ZvObjectType__FABRIC,
    qvzvm__ZvObjectType__PROFILE,
    qvzvm__ZvObjectType__PHY_SERVER,
    qvzvm__ZvObjectType__ZV_ENET_MODULE,
    qvzvm__ZvObjectType__ZV_FC_MODULE,
    qvzvm__ZvObjectType__UNKNOWN_MODULE,
    qvzvm__ZvObjectType__BAYWARD,
    qvzvm__ZvObjectType__ENCLOSURE,
    qvzvm__ZvObjectType__ENET_MODULE_PORT,
    qvzvm__ZvObjectType__FC_MODULE_PORT,
    qvzvm__ZvObjectType__PHY_SERVER_ENET_PORT,
    qvzvm__ZvObjectType__PHY_SERVER_FC_PORT,
    qvzvm__ZvObjectType__USER,
    qvzvm__ZvObjectType__FIRMWARE_PROGRESS,
    // HEARTBEAT, like FIRMWARE_PROGRESS before it, names no piece of inventory. An event handler
    // should sort these out before it looks up the target object.
    qvzvm__ZvObjectType__HEARTBEAT,
    qvzvm__ZvObjectType__TYPE_NOT_SET,
    // Position 21 has another name in qvzvd__ZvObjectType, EXT_MANAGER_LOCK, and position 24 is
    // RADIUS_CONFIG here but EVENTS_FLUSHED there. Convert between the two enums by name, not by a
    // cast.
    qvzvm__ZvObjectType__EXT_MANAGER,
    qvzvm__ZvObjectType__PORT_MONITOR,
    qvzvm__ZvObjectType__LDAP_CONFIG,
    qvzvm__ZvObjectType__RADIUS_CONFIG,
    qvzvm__ZvObjectType__TACACS_CONFIG,
    qvzvm__ZvObjectType__ROLE_CONFIG
};
// DEGRADED is 2 and FAILED is 3 here, the reverse of qvzvm__BwStatus, where FAILED is 2 and
// DEGRADED 3. The numbers are list positions and not a scale, so neither a cast nor a greater-than
// test gives the worse state.
enum qvzvm__OperationalStatus
{
    qvzvm__OperationalStatus__UNKNOWN,
    qvzvm__OperationalStatus__OK,
    qvzvm__OperationalStatus__DEGRADED,
    qvzvm__OperationalStatus__FAILED,
    qvzvm__OperationalStatus__INCOMPATIBLE,
    qvzvm__OperationalStatus__INCOMPATIBLE_FW_FAILOVER_CRITICAL,
    qvzvm__OperationalStatus__INCOMPATIBLE_FW_FAILOVER_MAJOR,
    qvzvm__OperationalStatus__INCOMPATIBLE_FW_LESS_CAPABLE,
    qvzvm__OperationalStatus__INCOMPATIBLE_FW_MISMATCH,
    qvzvm__OperationalStatus__DISABLED,
    qvzvm__OperationalStatus__MISCONFIGURED,
    qvzvm__OperationalStatus__MISSING,
    qvzvm__OperationalStatus__NO_COMM,
    qvzvm__OperationalStatus__UNAVAILABLE,
    qvzvm__OperationalStatus__INITIALIZING,
    qvzvm__OperationalStatus__PROFILE_PENDING,
    qvzvm__OperationalStatus__PROFILE_RECOVERED,
    qvzvm__OperationalStatus__NO_REDUNDANCY,
    qvzvm__OperationalStatus__OVER_PROVISIONED,
    // The firmware mismatch values do not lie together: 4 to 8 stand further up, while this one is
    // 19 and the next 20. A range test over the first group would miss the last two.
    qvzvm__OperationalStatus__INCOMPATIBLE_FW_MAJOR,
    qvzvm__OperationalStatus__INCOMPATIBLE_FW_MINOR,
    qvzvm__OperationalStatus__DISABLED_DUP_NET_ON_PLYO_10,
    qvzvm__OperationalStatus__DEGRADED_PXE_PLYO_10,
    qvzvm__OperationalStatus__BOOT_CONFIG_FAILED,
    // Position 24. The qvzvd enum has the same position but calls it NOT_MAPPED, so the wire text
    // differs although the number agrees.
    qvzvm__OperationalStatus__CONNECTION_NOT_MAPPED,
    qvzvm__OperationalStatus__DEGRADED_ISCSI_BOOT_PLYO10,
    qvzvm__OperationalStatus__DEGRADED_MISSING_MBS_INFO,
    qvzvm__OperationalStatus__DISABLED_DOWNLINK_TRANSLATION_RESOURCE_LIMIT_EXCEEDED
};
// POWER_ON is 0, so a cleared member reads as on. Compare with the named value; using the member
// as a truth value would turn the meaning round.
enum qvzvm__Power
{
    qvzvm__Power__POWER_ON,
    qvzvm__Power__POWER_OFF,
    qvzvm__Power__POWER_STAGED_OFF,
    qvzvm__Power__POWER_REBOOT,
    qvzvm__Power__POWER_UNKNOWN
};
// Presence has four answers, not two: unknown is 0, absent 1, present 2 and subsumed 3. A non-zero
// test would count an absent device as present.
enum qvzvm__Presence
{
    qvzvm__Presence__PRESENCE_UNKNOWN,
    qvzvm__Presence__PRESENCE_ABSENT,
    qvzvm__Presence__PRESENCE_PRESENT,
    qvzvm__Presence__PRESENCE_SUBSUMED
};
// Requests that carry this type have a default, but not the same one: getCertificateInfoArray
// assumes LDAP, while getSslCertificateInfo, removeCertificate, downloadCertificate and
// setCertificate assume SSL.
enum qvzvm__certType
{
    qvzvm__certType__SSL,
    qvzvm__certType__LDAP,
    qvzvm__certType__SSO
};
// Zero is UNKNOWN and OK is 1, so the usual reading of 0 as success does not hold.
// qvzvm__CommStatus below is the other way round, with OK at 0.
enum qvzvm__BwStatus
{
    qvzvm__BwStatus__UNKNOWN,
    qvzvm__BwStatus__OK,
    qvzvm__BwStatus__FAILED,
    qvzvm__BwStatus__DEGRADED
};
// OK is 0 and there is no unknown value, so a status that was never filled in looks like working
// communication. The qvzvd enum of the same name keeps the same order and texts.
enum qvzvm__CommStatus
{
    qvzvm__CommStatus__OK,
    qvzvm__CommStatus__FAILED,
    qvzvm__CommStatus__FAILED_PARENT,
    qvzvm__CommStatus__FAILED_INVALID_CREDENTIALS,
    qvzvm__CommStatus__FAILED_SERIALNUMBER_MISMATCH
};
// Same order as qvzvm__BwStatus, unknown, OK, failed, degraded, but each enumerator repeats the
// IOMODULE prefix, which is part of the wire text.
enum qvzvm__IoModuleStatus
{
    qvzvm__IoModuleStatus__IOMODULE_UNKNOWN,
    qvzvm__IoModuleStatus__IOMODULE_OK,
    qvzvm__IoModuleStatus__IOMODULE_FAILED,
    qvzvm__IoModuleStatus__IOMODULE_DEGRADED
};
// The two LOM ports are numbered apart here, which puts MEZZ1 at 2. qvzvm__AdapterLocation has a
// single LOM and MEZZ1 at 1, so the numbers of the two enums do not match.
enum qvzvm__EnetAdapterId
{
    qvzvm__EnetAdapterId__LOM1,
    qvzvm__EnetAdapterId__LOM2,
    qvzvm__EnetAdapterId__MEZZ1,
    qvzvm__EnetAdapterId__MEZZ2,
    qvzvm__EnetAdapterId__MEZZ3,
    qvzvm__EnetAdapterId__MEZZ4
};
// UNKNOWN comes last, as 6, and 0 is MODE_MASTER_LOCAL. A cleared member would claim the local
// master role, so check that the reply was read before relying on it.
enum qvzvm__ZvDomainControlMode
{
    qvzvm__ZvDomainControlMode__MODE_MASTER_LOCAL,
    qvzvm__ZvDomainControlMode__MODE_MASTER_REMOTE,
    qvzvm__ZvDomainControlMode__MODE_SLAVE,
    qvzvm__ZvDomainControlMode__MODE_STANDBY,
    qvzvm__ZvDomainControlMode__MODE_POTENTIAL_LOCAL,
    qvzvm__ZvDomainControlMode__MODE_POTENTIAL_REMOTE,
    qvzvm__ZvDomainControlMode__UNKNOWN
};
// ALL is a fourth value beside the two blade forms and UNKNOWN, so a switch over blade forms needs
// a branch for it.
enum qvzvm__ServerBladeType
{
    qvzvm__ServerBladeType__UNKNOWN,
    qvzvm__ServerBladeType__FH,
    qvzvm__ServerBladeType__HH,
    qvzvm__ServerBladeType__ALL
};
enum qvzvm__FabricType
{
    qvzvm__FabricType__CONFIGURABLE,
    qvzvm__FabricType__PATCH,
    qvzvm__FabricType__OPAQUE,
    qvzvm__FabricType__SEMIOPAQUE
};
// One value per module family that can take firmware. The per-module update status uses
// qvzvm__IOBayType instead, in which the FC value comes first, so the numbers differ.
enum qvzvm__FirmwareType
{
    qvzvm__FirmwareType__ENET_ZV_MODULE,
    qvzvm__FirmwareType__FC_ZV_MODULE
};
enum qvzvm__LogLevel
{
    qvzvm__LogLevel__USER,
    qvzvm__LogLevel__DETAILED
};
enum qvzvm__LogType
{
    qvzvm__LogType__ZvmLog,
    qvzvm__LogType__EnetIoLog,
    qvzvm__LogType__FcIoLog
};
// These enumerators contain no underscore after the prefix, so identifier and wire text are the
// same, for instance "EnetModule". refreshStatus falls back to that value when no type is sent.
enum qvzvm__ObjectType
{
    qvzvm__ObjectType__EnetNetwork,
    qvzvm__ObjectType__FcFabric,
    qvzvm__ObjectType__EnetModulePort,
    qvzvm__ObjectType__FcModulePort,
    qvzvm__ObjectType__EnetModuleUplinkPortSet,
    qvzvm__ObjectType__FcModuleUplinkPortSet,
    qvzvm__ObjectType__EnetModule,
    qvzvm__ObjectType__FcModule,
    qvzvm__ObjectType__UnknownModule,
    qvzvm__ObjectType__PhysicalServer
};
// MIXED is 2 and LIT is 3; qvzvd__LedStatus has these two the other way round. A cast between the
// enums would report a lit LED as mixed.
enum qvzvm__LedStatus
{
    qvzvm__LedStatus__DISABLED,
    qvzvm__LedStatus__UNLIT,
    qvzvm__LedStatus__MIXED,
    qvzvm__LedStatus__LIT
};
// A value that starts with a digit gets an extra underscore, so ___1000_T stands for "1000-T". The
// qvzvd enum starts with the same six values and adds further ones after 10G_SX.
enum qvzvm__EnetModulePortPhysLayer
{
    qvzvm__EnetModulePortPhysLayer__UNKNOWN,
    qvzvm__EnetModulePortPhysLayer__BACKPLANE,
    qvzvm__EnetModulePortPhysLayer___1000_T,
    qvzvm__EnetModulePortPhysLayer__CX_4,
    qvzvm__EnetModulePortPhysLayer___1000_SX,
    qvzvm__EnetModulePortPhysLayer___10G_SX
};
// This is the requested duplex mode, with AUTO at 0. The mode in effect is qvzvm__DuplexStatus,
// whose 0 means UNKNOWN; HALF and FULL have the same numbers in both.
enum qvzvm__EnetDuplexMode
{
    qvzvm__EnetDuplexMode__AUTO,
    qvzvm__EnetDuplexMode__HALF,
    qvzvm__EnetDuplexMode__FULL
};
// The number of an enumerator is its position, not a speed: ___10 is 1, ___1000 is 3 and ___10000
// is 5. Take the speed from the name, or keep a table, when a figure is needed.
enum qvzvm__EnetLinkSpeed
{
    qvzvm__EnetLinkSpeed__AUTO,
    qvzvm__EnetLinkSpeed___10,
    qvzvm__EnetLinkSpeed___100,
    qvzvm__EnetLinkSpeed___1000,
    qvzvm__EnetLinkSpeed___2500,
    qvzvm__EnetLinkSpeed___10000
};
enum qvzvm__TestCode
{
    qvzvm__TestCode__TERMINATE,
    qvzvm__TestCode__RESTART
};
enum qvzvm__AffinityType
{
    qvzvm__AffinityType__LOCATION,
    qvzvm__AffinityType__SERVER
};
// A shorter list than qvzvm__ActionReturnCode, and the numbers differ: FAILED is 3 here and 4
// there, because OK_RESTART takes a place in the longer list.
enum qvzvm__UpdateReturnCode
{
    qvzvm__UpdateReturnCode__OK,
    qvzvm__UpdateReturnCode__PERMISSION_DENIED,
    qvzvm__UpdateReturnCode__UNABLE_TO_CONNECT,
    qvzvm__UpdateReturnCode__FAILED,
    qvzvm__UpdateReturnCode__UNIMPLEMENTED
};
// These values name the area in which a request failed. The reason is a separate enum,
// qvzvm__internalErrorType, and qvzvm__faultInfo carries one of each.
enum qvzvm__errorType
{
    qvzvm__errorType__ERROR_UNKNOWN,
    qvzvm__errorType__USER_REQUEST,
    qvzvm__errorType__QV_ZV_MANAGER,
    qvzvm__errorType__QV_ZV_CREATE_PROFILE,
    qvzvm__errorType__QV_ZV_UPDATE_PROFILE,
    qvzvm__errorType__QV_ZV_DELETE_NETWORK,
    qvzvm__errorType__QV_ZV_CREATE_NETWORK,
    qvzvm__errorType__QV_ZV_UPDATE_NETWORK,
    qvzvm__errorType__QV_ZV_CREATE_FABRIC,
    qvzvm__errorType__QV_ZV_UPDATE_FABRIC,
    qvzvm__errorType__QV_ZV_CREATE_PORT_SET,
    qvzvm__errorType__QV_ZV_UPDATE_PORT_SET,
    qvzvm__errorType__QV_ZV_RESET_PORT_STATISTICS,
    qvzvm__errorType__QV_ZV_FIND_ENCLOSURE,
    qvzvm__errorType__QV_ZV_XML_IMPORT,
    qvzvm__errorType__QV_ZV_XML_EXPORT,
    qvzvm__errorType__QV_ZV_RESET_DOMAIN,
    qvzvm__errorType__QV_ZV_REMOVE_MODULE,
    qvzvm__errorType__QV_ZV_RESET_PORT_LOOP_PROTECTION
};
// Two values mean success, OK as 0 and OK_RESTART as 1. A caller that accepts 0 alone would treat
// a change that succeeded and asks for a restart as an error.
enum qvzvm__internalErrorType
{
    qvzvm__internalErrorType__OK,
    qvzvm__internalErrorType__OK_RESTART,
    qvzvm__internalErrorType__PERMISSION_DENIED,
    qvzvm__internalErrorType__UNABLE_TO_CONNECT,
    qvzvm__internalErrorType__FAILED,
    qvzvm__internalErrorType__NOT_FOUND,
    qvzvm__internalErrorType__NOT_COMPATIBLE,
    qvzvm__internalErrorType__NOT_COMPATIBLE_BW_FW_REV,
    qvzvm__internalErrorType__NOT_EMPTY,
    qvzvm__internalErrorType__IN_USE,
    qvzvm__internalErrorType__NOT_MODIFIABLE,
    qvzvm__internalErrorType__UNIMPLEMENTED,
    qvzvm__internalErrorType__INTERNAL_ERROR,
    qvzvm__internalErrorType__CREDENTIALS_ERROR,
    qvzvm__internalErrorType__BAD_REQUEST,
    qvzvm__internalErrorType__BAD_FILE_FORMAT,
    qvzvm__internalErrorType__FILE_TRANSFER_ERROR,
    qvzvm__internalErrorType__BLOCKED_PRIOR_OPERATION,
    qvzvm__internalErrorType__INVALID_NULL_VALUE,
    qvzvm__internalErrorType__INVALID_ADDRESS_RANGE,
    qvzvm__internalErrorType__INVALID_GROUP_VALUE,
    qvzvm__internalErrorType__INVALID_FORMAT,
    qvzvm__internalErrorType__INVALID_ADDRESS,
    qvzvm__internalErrorType__INVALID_CONFIGURATION,
    qvzvm__internalErrorType__INVALID_OPERATIONAL_MODE,
    qvzvm__internalErrorType__INVALID_POWER_STATE,
    qvzvm__internalErrorType__NAME_IS_IN_USE,
    qvzvm__internalErrorType__INSUFFICIENT_MAC_ADDRESSES,
    qvzvm__internalErrorType__INSUFFICIENT_WWN_ADDRESSES,
    qvzvm__internalErrorType__INSUFFICIENT_VIRTUAL_SERVER_IDS,
    qvzvm__internalErrorType__CANNOT_ASSIGN_PROFILE_TO_AUX_BAY,
    qvzvm__internalErrorType__CANNOT_ASSIGN_PROFILE_TO_STORAGE_BLADE,
    qvzvm__internalErrorType__CANNOT_ASSIGN_PROFILE_BAY_ALREADY_IN_USE,
    qvzvm__internalErrorType__SOAP_SERIALIZATION_ERROR,
    qvzvm__internalErrorType__SOAP_DESERIALIZATION_ERROR,
    qvzvm__internalErrorType__MAC_ADDRESS_INVALID,
    qvzvm__internalErrorType__WWN_ADDRESS_INVALID,
    qvzvm__internalErrorType__MAC_ADDRESS_DUPLICATE,
    qvzvm__internalErrorType__WWN_ADDRESS_DUPLICATE,
    qvzvm__internalErrorType__INVALID_OR_DUPLICATE_CERTIFICATE,
    // The spelling INSUFFICENT belongs to the wire text of this value and the next. The other
    // shortage values are spelled INSUFFICIENT, so copy each identifier as it stands.
    qvzvm__internalErrorType__INSUFFICENT_UPLINK_VLAN_MAPPINGS,
    qvzvm__internalErrorType__INSUFFICENT_NET_VLAN_MAPPINGS,
    qvzvm__internalErrorType__INSUFFICIENT_XNET_IDS,
    qvzvm__internalErrorType__OPERATION_NOT_SUPPORTED_IN_RACK,
    qvzvm__internalErrorType__NOT_COMPATIBLE_RACK_BW_FW_REV,
    qvzvm__internalErrorType__INSUFFICIENT_PORTMONITOR_UPLINKPORTSET_IDS
};
// The first six values agree in number with qvzvm__internalErrorType, up to NOT_FOUND as 5. After
// that they drift apart: NOT_EMPTY is 6 here and 8 there.
enum qvzvm__ActionReturnCode
{
    qvzvm__ActionReturnCode__OK,
    qvzvm__ActionReturnCode__OK_RESTART,
    qvzvm__ActionReturnCode__PERMISSION_DENIED,
    qvzvm__ActionReturnCode__UNABLE_TO_CONNECT,
    qvzvm__ActionReturnCode__FAILED,
    qvzvm__ActionReturnCode__NOT_FOUND,
    qvzvm__ActionReturnCode__NOT_EMPTY,
    qvzvm__ActionReturnCode__NOT_MODIFIABLE,
    qvzvm__ActionReturnCode__UNIMPLEMENTED,
    qvzvm__ActionReturnCode__INTERNAL_ERROR,
    qvzvm__ActionReturnCode__CREDENTIALS_ERROR,
    qvzvm__ActionReturnCode__BAD_REQUEST
};
// The list for read operations has neither a restart value nor a connection value, so
// PERMISSION_DENIED is 1 here and 2 in qvzvm__ActionReturnCode.
enum qvzvm__ShowReturnCode
{
    qvzvm__ShowReturnCode__OK,
    qvzvm__ShowReturnCode__PERMISSION_DENIED,
    qvzvm__ShowReturnCode__FAILED,
    qvzvm__ShowReturnCode__NOT_FOUND,
    qvzvm__ShowReturnCode__UNIMPLEMENTED,
    qvzvm__ShowReturnCode__INTERNAL_ERROR
};
// Works as a filter in showEnetModulePorts and showServerBays. ASSIGNED_UNASSIGNED asks for both
// kinds at once; since ASSIGNED is 0, a filter left unset narrows the answer rather than widening
// it.
enum qvzvm__PortAssigned
{
    qvzvm__PortAssigned__ASSIGNED,
    qvzvm__PortAssigned__UNASSIGNED,
    qvzvm__PortAssigned__ASSIGNED_UNASSIGNED,
    qvzvm__PortAssigned__SERVER,
    qvzvm__PortAssigned__NON_SERVER
};
// The FC value is 0 and the Ethernet value 1, so a cleared member would name an FC module. OTHER
// covers modules that are neither.
enum qvzvm__IOBayType
{
    qvzvm__IOBayType__ZV_FC,
    qvzvm__IOBayType__ZV_ENET,
    qvzvm__IOBayType__OTHER
};
enum qvzvm__BayType
{
    qvzvm__BayType__FH,
    qvzvm__BayType__HH
};
// NA is a value in its own right, so a port without a mode can be told from one in STANDBY.
enum qvzvm__EnetModulePortMode
{
    qvzvm__EnetModulePortMode__ACTIVE,
    qvzvm__EnetModulePortMode__STANDBY,
    qvzvm__EnetModulePortMode__FAILED,
    qvzvm__EnetModulePortMode__NA
};
enum qvzvm__FcFabricCollectionfpStatus
{
    qvzvm__FcFabricCollectionfpStatus__PRESENT,
    qvzvm__FcFabricCollectionfpStatus__FAULT,
    qvzvm__FcFabricCollectionfpStatus__ABSENT,
    qvzvm__FcFabricCollectionfpStatus__UNKNOWN
};
// Modes, a speed-like text and UNKNOWN share this one list. Since UNKNOWN is 4 and not 0, a
// cleared member reads as NPORT.
enum qvzvm__FcNpivMode
{
    qvzvm__FcNpivMode__NPORT,
    qvzvm__FcNpivMode__NPIV,
    qvzvm__FcNpivMode___1000,
    qvzvm__FcNpivMode__AUTO,
    qvzvm__FcNpivMode__UNKNOWN
};
// The built-in adapter is 0, the mezzanine slots 1 to 4 match their number, and UNKNOWN is 5. In
// qvzvd__ServerPortAdapterLocation UNKNOWN comes first, so the same slot is one higher there.
enum qvzvm__AdapterLocation
{
    qvzvm__AdapterLocation__LOM,
    qvzvm__AdapterLocation__MEZZ1,
    qvzvm__AdapterLocation__MEZZ2,
    qvzvm__AdapterLocation__MEZZ3,
    qvzvm__AdapterLocation__MEZZ4,
    qvzvm__AdapterLocation__UNKNOWN
};
enum qvzvm__DuplexStatus
{
    qvzvm__DuplexStatus__UNKNOWN,
    qvzvm__DuplexStatus__HALF,
    qvzvm__DuplexStatus__FULL
};
// Linked states are not one block: LINKED, LINKED_ACTIVE and LINKED_STANDBY are 0 to 2, while
// their UNCERTIFIED forms are 16 to 18. A test for a working link has to name both groups.
enum qvzvm__LinkStatus
{
    qvzvm__LinkStatus__LINKED,
    qvzvm__LinkStatus__LINKED_ACTIVE,
    qvzvm__LinkStatus__LINKED_STANDBY,
    qvzvm__LinkStatus__NOT_LINKED,
    qvzvm__LinkStatus__EKEY_FAULT,
    qvzvm__LinkStatus__NETWORK_DEPENDANT_UNLINKED,
    qvzvm__LinkStatus__UNKNOWN,
    qvzvm__LinkStatus__REMOVED,
    qvzvm__LinkStatus__INCOMPATIBLE,
    qvzvm__LinkStatus__UNSUPPORTED,
    qvzvm__LinkStatus__ADMINISTRATIVELY_DISABLED,
    qvzvm__LinkStatus__UNPOPULATED,
    qvzvm__LinkStatus__UNRECOGNIZED,
    qvzvm__LinkStatus__FAILED_VALIDATION,
    qvzvm__LinkStatus__PORT_PAIR_VIOLATION,
    qvzvm__LinkStatus__SMART_LINK,
    qvzvm__LinkStatus__LINKED_UNCERTIFIED,
    qvzvm__LinkStatus__LINKED_ACTIVE_UNCERTIFIED,
    qvzvm__LinkStatus__LINKED_STANDBY_UNCERTIFIED,
    qvzvm__LinkStatus__DISABLED_LOOP_PROTECTED
};
// UNKNOWN is 2 and so counts as true in a plain condition. Compare with TRUE when a third answer
// must not be taken for yes.
enum qvzvm__BooleanStatus
{
    qvzvm__BooleanStatus__FALSE,
    qvzvm__BooleanStatus__TRUE,
    qvzvm__BooleanStatus__UNKNOWN
};
// An enclosure whose state could not be told gets its own value, 2, so import decisions should
// compare with NOT_IMPORTED or IMPORTED by name.
enum qvzvm__ImportStatus
{
    qvzvm__ImportStatus__NOT_IMPORTED,
    qvzvm__ImportStatus__IMPORTED,
    qvzvm__ImportStatus__UNKNOWN
};
enum qvzvm__ImportState
{
    qvzvm__ImportState__DONE,
    qvzvm__ImportState__MESSAGE,
    qvzvm__ImportState__NOTAVAILABLE
};
// Tells where a range of MAC, WWN or serial numbers comes from. qvzvd__HwAddressPoolType has the
// same order, but position 3 reads EXTERNAL here and EXTERNALLY_DEFINED there.
enum qvzvm__RangeType
{
    qvzvm__RangeType__HW_DEFAULTS,
    qvzvm__RangeType__USER_DEFINED,
    qvzvm__RangeType__ZV_DEFINED,
    qvzvm__RangeType__EXTERNAL,
    qvzvm__RangeType__UNDEFINED
};
enum qvzvm__ObjectImportState
{
    qvzvm__ObjectImportState__IMPORTING,
    qvzvm__ObjectImportState__IMPORTED,
    qvzvm__ObjectImportState__FAILEDIMPORT,
    qvzvm__ObjectImportState__SECONDARY
};
// A filter for showEnetModulePorts. HOST is 0, so it is the value a cleared request would carry; a
// caller that wants no narrowing must set ALL.
enum qvzvm__EnetModulePortFilterMode
{
    qvzvm__EnetModulePortFilterMode__HOST,
    qvzvm__EnetModulePortFilterMode__EXTERNAL,
    qvzvm__EnetModulePortFilterMode__ICL,
    qvzvm__EnetModulePortFilterMode__ALL
};
// USE_BIOS, value 3, leaves the boot order to the server and is not the same as DISABLED, value 0.
// The three values other than DISABLED are therefore not all an order set here.
enum qvzvm__PortPriorityMode
{
    qvzvm__PortPriorityMode__DISABLED,
    qvzvm__PortPriorityMode__PRIMARY,
    qvzvm__PortPriorityMode__SECONDARY,
    qvzvm__PortPriorityMode__USE_BIOS
};
// The choice per port works together with the port set's mode: PRIMARY and SECONDARY belong to a
// FAILOVER set, and the error list in qvzvd has separate codes for combinations such as a failover
// set with an AUTO port.
enum qvzvm__EnetModulePortTrunkingMode
{
    qvzvm__EnetModulePortTrunkingMode__AUTO,
    qvzvm__EnetModulePortTrunkingMode__PRIMARY,
    qvzvm__EnetModulePortTrunkingMode__SECONDARY
};
// Used as a filter by showEnetModuleUplinkPortSets. SHARABLE is 0, so a request for every set has
// to say ALL explicitly.
enum qvzvm__ShareablePortSet
{
    qvzvm__ShareablePortSet__SHARABLE,
    qvzvm__ShareablePortSet__UNSHARABLE,
    qvzvm__ShareablePortSet__ALL,
    qvzvm__ShareablePortSet__UNKNOWN
};
// With AUTO the ports carry no primary or secondary role; FAILOVER needs them. The matching qvzvd
// enum is EnetUplinkSetAggregationMode with the same order.
enum qvzvm__EnetModuleUplinkPortSetMode
{
    qvzvm__EnetModuleUplinkPortSetMode__AUTO,
    qvzvm__EnetModuleUplinkPortSetMode__FAILOVER
};
// The values up to ACTIVATING follow the course of an update, 0 to 5. From UP_TO_DATE on they are
// results of a comparison or a lock on the module, so a larger number does not mean further
// progress.
enum qvzvm__FwUpdateState
{
    qvzvm__FwUpdateState__FWUP_IDLE,
    qvzvm__FwUpdateState__FWUP_STAGING,
    qvzvm__FwUpdateState__FWUP_TRANSFERRING,
    qvzvm__FwUpdateState__FWUP_INSTALLING,
    qvzvm__FwUpdateState__FWUP_INSTALLED,
    qvzvm__FwUpdateState__FWUP_ACTIVATING,
    qvzvm__FwUpdateState__FWUP_UP_TO_DATE,
    qvzvm__FwUpdateState__FWUP_OUT_OF_DATE,
    qvzvm__FwUpdateState__FWUP_DOWNGRADE,
    qvzvm__FwUpdateState__FWUP_GLOBAL_UPDATE_IN_PROGRESS,
    qvzvm__FwUpdateState__FWUP_LOCAL_UPDATE_IN_PROGRESS,
    qvzvm__FwUpdateState__FWUP_UNKNOWN
};
// Occupied bays have three values, PRESENT, PRESENT_UNSUPPORTED and PRESENT_STORAGE, 2 to 4.
// Testing for PRESENT alone would pass over a bay with a storage or unsupported blade.
enum qvzvm__BayState
{
    qvzvm__BayState__EMPTY,
    qvzvm__BayState__COVERED,
    qvzvm__BayState__PRESENT,
    qvzvm__BayState__PRESENT_UNSUPPORTED,
    qvzvm__BayState__PRESENT_STORAGE,
    qvzvm__BayState__UNKNOWN
};
// Decides whose addresses a connection uses. With EXTERNALLY_DEFINED the connection must bring its
// own addresses; the other two values need none in the request.
enum qvzvm__ProfileConnectionGUIDType
{
    qvzvm__ProfileConnectionGUIDType__ZV_DEFAULT,
    qvzvm__ProfileConnectionGUIDType__FACTORY_DEFAULT,
    qvzvm__ProfileConnectionGUIDType__EXTERNALLY_DEFINED
};
// EGRESS is 0 and INGRESS is 1. qvzvm__PortMonitorStatus counts ingress before egress, so a
// configured direction cannot be turned into a status by adding an offset.
enum qvzvm__EnetMirrorDownlinkDirection
{
    qvzvm__EnetMirrorDownlinkDirection__EGRESS,
    qvzvm__EnetMirrorDownlinkDirection__INGRESS,
    qvzvm__EnetMirrorDownlinkDirection__EGRESS_INGRESS,
    qvzvm__EnetMirrorDownlinkDirection__NONE
};
// MONITORED_BOTH is 3, which happens to equal ingress 1 plus egress 2, but MIRROR_TO_PORT at 4 is
// the receiving side of a mirror and no further direction. Treat the values as a list, not as
// bits.
enum qvzvm__PortMonitorStatus
{
    qvzvm__PortMonitorStatus__NOT_MONITORED,
    qvzvm__PortMonitorStatus__MONITORED_INGRESS,
    qvzvm__PortMonitorStatus__MONITORED_EGRESS,
    qvzvm__PortMonitorStatus__MONITORED_BOTH,
    qvzvm__PortMonitorStatus__MIRROR_TO_PORT
};
enum qvzvm__PxeBootSetting
{
    qvzvm__PxeBootSetting__DISABLED,
    qvzvm__PxeBootSetting__ENABLED,
    qvzvm__PxeBootSetting__USE_BIOS
};
// Speeds stand in falling order, so ___8 is 0 and ___0 is 4. A cleared member thus reads as the
// fastest speed, and comparing numbers gives the opposite of comparing speeds.
enum qvzvm__FcSpeed
{
    qvzvm__FcSpeed___8,
    qvzvm__FcSpeed___4,
    qvzvm__FcSpeed___2,
    qvzvm__FcSpeed___1,
    qvzvm__FcSpeed___0,
    qvzvm__FcSpeed__UNKNOWN
};
// The setting, as opposed to the measured qvzvm__FcSpeed. ___8 is 0 and DISABLED 5 here, while
// qvzvd__FcPortSpeedConfig starts with DISABLED and ends with ___8; a cast would swap the two
// ends.
enum qvzvm__FcSpeedConfig
{
    qvzvm__FcSpeedConfig___8,
    qvzvm__FcSpeedConfig___4,
    qvzvm__FcSpeedConfig___2,
    qvzvm__FcSpeedConfig___1,
    qvzvm__FcSpeedConfig__AUTO,
    qvzvm__FcSpeedConfig__DISABLED
};
// LOGGED_IN is 0 here but 2 in qvzvd__FcPortStatus, where 0 means UNKNOWN. Only NOT_LOGGED_IN has
// the same number, 1, in both.
enum qvzvm__FcPortStatus
{
    qvzvm__FcPortStatus__LOGGED_IN,
    qvzvm__FcPortStatus__NOT_LOGGED_IN,
    qvzvm__FcPortStatus__EKEY_FAULT,
    qvzvm__FcPortStatus__UNKNOWN
};
// Summary result of a batch of XML blobs. FAILURE does not say which blob went wrong; the per-blob
// entries next to it do.
enum qvzvm__ConfigResponseErrorCodes
{
    qvzvm__ConfigResponseErrorCodes__SUCCESS,
    qvzvm__ConfigResponseErrorCodes__FAILURE
};
// Classes of both namespaces use this one enum for their managedStatus. NORMAL is 0 and UNKNOWN 7,
// so a cleared member reads as healthy, and the severities run from CRITICAL 1 down to INFO 5.
enum qvzvd__ManagedStatus
{
    qvzvd__ManagedStatus__NORMAL,
    qvzvd__ManagedStatus__CRITICAL,
    qvzvd__ManagedStatus__MAJOR,
    qvzvd__ManagedStatus__MINOR,
    qvzvd__ManagedStatus__WARNING,
    qvzvd__ManagedStatus__INFO,
    qvzvd__ManagedStatus__DISABLED,
    qvzvd__ManagedStatus__UNKNOWN
};
// Repeats the order of the qvzvm enum for positions 0 to 27 and adds one value,
// MCAST_FILTERING_NOT_IN_EFFECT, as 28. Converting to the older enum needs an answer for that
// value.
enum qvzvd__OperationalStatus
{
    qvzvd__OperationalStatus__UNKNOWN,
    qvzvd__OperationalStatus__OK,
    qvzvd__OperationalStatus__DEGRADED,
    qvzvd__OperationalStatus__FAILED,
    qvzvd__OperationalStatus__INCOMPATIBLE,
    qvzvd__OperationalStatus__INCOMPATIBLE_FW_FAILOVER_CRITICAL,
    qvzvd__OperationalStatus__INCOMPATIBLE_FW_FAILOVER_MAJOR,
    qvzvd__OperationalStatus__INCOMPATIBLE_FW_LESS_CAPABLE,
    qvzvd__OperationalStatus__INCOMPATIBLE_FW_MISMATCH,
    qvzvd__OperationalStatus__DISABLED,
    qvzvd__OperationalStatus__MISCONFIGURED,
    qvzvd__OperationalStatus__MISSING,
    qvzvd__OperationalStatus__NO_COMM,
    qvzvd__OperationalStatus__UNAVAILABLE,
    qvzvd__OperationalStatus__INITIALIZING,
    qvzvd__OperationalStatus__PROFILE_PENDING,
    qvzvd__OperationalStatus__PROFILE_RECOVERED,
    qvzvd__OperationalStatus__NO_REDUNDANCY,
    qvzvd__OperationalStatus__OVER_PROVISIONED,
    qvzvd__OperationalStatus__INCOMPATIBLE_FW_MAJOR,
    qvzvd__OperationalStatus__INCOMPATIBLE_FW_MINOR,
    qvzvd__OperationalStatus__DISABLED_DUP_NET_ON_PLYO_10,
    qvzvd__OperationalStatus__DEGRADED_PXE_PLYO_10,
    qvzvd__OperationalStatus__BOOT_CONFIG_FAILED,
    qvzvd__OperationalStatus__NOT_MAPPED,
    qvzvd__OperationalStatus__DEGRADED_ISCSI_BOOT_PLYO10,
    qvzvd__OperationalStatus__DEGRADED_MISSING_MBS_INFO,
    qvzvd__OperationalStatus__DISABLED_DOWNLINK_TRANSLATION_RESOURCE_LIMIT_EXCEEDED,
    qvzvd__OperationalStatus__MCAST_FILTERING_NOT_IN_EFFECT
};
// A pool type, used where a whole range is chosen. A single connection picks its address source by
// qvzvd__HwAddressAssignmentType instead.
enum qvzvd__HwAddressPoolType
{
    qvzvd__HwAddressPoolType__HW_DEFAULTS,
    qvzvd__HwAddressPoolType__USER_DEFINED,
    qvzvd__HwAddressPoolType__ZV_DEFINED,
    qvzvd__HwAddressPoolType__EXTERNALLY_DEFINED,
    qvzvd__HwAddressPoolType__UNDEFINED
};
// Order and texts equal qvzvm__ProfileConnectionGUIDType. Even so the two are distinct C++ types,
// so assigning one to the other needs an explicit conversion.
enum qvzvd__HwAddressAssignmentType
{
    qvzvd__HwAddressAssignmentType__ZV_DEFAULT,
    qvzvd__HwAddressAssignmentType__FACTORY_DEFAULT,
    qvzvd__HwAddressAssignmentType__EXTERNALLY_DEFINED
};
// Names the object in a configuration result, both the changed one and the one that caused an
// error. The numbers have nothing in common with qvzvm__ObjectType: EnetNetwork is 2 here and 0
// there.
enum qvzvd__ObjectType
{
    qvzvd__ObjectType__EnetZvModuleG1,
    qvzvd__ObjectType__EnetModulePort,
    qvzvd__ObjectType__EnetNetwork,
    qvzvd__ObjectType__EnetModuleUplinkSet,
    qvzvd__ObjectType__EnetZvProfileConnection,
    qvzvd__ObjectType__FcZvModuleG1,
    qvzvd__ObjectType__FcModulePort,
    qvzvd__ObjectType__FcFabric,
    qvzvd__ObjectType__FcSlice,
    qvzvd__ObjectType__FcModuleLogicalPort,
    qvzvd__ObjectType__FcoeModuleLogicalPort,
    qvzvd__ObjectType__FcZvProfileConnection,
    qvzvd__ObjectType__UnknownModule,
    qvzvd__ObjectType__PhysicalServer,
    qvzvd__ObjectType__Domain,
    qvzvd__ObjectType__Enclosure,
    qvzvd__ObjectType__SharedEnetNetwork,
    qvzvd__ObjectType__ServerZvProfile,
    qvzvd__ObjectType__Trap,
    // Lets an entry say that no object type applies, since 0 is already taken by EnetZvModuleG1.
    qvzvd__ObjectType__NotApplicable,
    // Domain and ZvDomain are separate values of this list, 14 and 20, with different wire texts.
    // A handler for domain entries has to decide about both.
    qvzvd__ObjectType__ZvDomain,
    qvzvd__ObjectType__EnetCommonUnique,
    qvzvd__ObjectType__FcCommonUnique,
    qvzvd__ObjectType__EnetCommon,
    qvzvd__ObjectType__FcCommon,
    qvzvd__ObjectType__DomainCommonConfig,
    qvzvd__ObjectType__SnmpConfig,
    qvzvd__ObjectType__AccessConfig,
    qvzvd__ObjectType__LdapConfig,
    qvzvd__ObjectType__RadiusConfig,
    qvzvd__ObjectType__TacacsConfig,
    qvzvd__ObjectType__RoleConfig,
    qvzvd__ObjectType__LdapGroupConfig,
    qvzvd__ObjectType__RadiusGroupConfig,
    qvzvd__ObjectType__DomainBaseConfig,
    qvzvd__ObjectType__ServerBay,
    qvzvd__ObjectType__VirtualIdSettings,
    qvzvd__ObjectType__FcBayGroup,
    qvzvd__ObjectType__StrongPasswordConfig,
    qvzvd__ObjectType__RemoteLogConfig,
    qvzvd__ObjectType__iSCSIZvProfileConnection,
    qvzvd__ObjectType__FCoEZvProfileConnection,
    qvzvd__ObjectType__NetworkAccessGroup,
    qvzvd__ObjectType__Log,
    qvzvd__ObjectType__CommonIOModuleConfig,
    qvzvd__ObjectType__EnetServerPort,
    qvzvd__ObjectType__ServiceAccessConfig,
    qvzvd__ObjectType__RoleOperationConfig,
    qvzvd__ObjectType__Sflow,
    qvzvd__ObjectType__SflowUplink,
    qvzvd__ObjectType__SflowReceiver,
    qvzvd__ObjectType__SflowModuleNet,
    qvzvd__ObjectType__SflowModuleStatus,
    qvzvd__ObjectType__QosConfig,
    qvzvd__ObjectType__McastFilter,
    qvzvd__ObjectType__McastFilterSet,
    qvzvd__ObjectType__McastFilterRule
};
// The expected state sent along with pressPhysicalServerPowerButton. NOT_APPLICABLE is the value
// for a caller without an expectation; ON is 0 and would be what a cleared request carries.
enum qvzvd__PowerStateConfig
{
    qvzvd__PowerStateConfig__ON,
    qvzvd__PowerStateConfig__OFF,
    qvzvd__PowerStateConfig__NOT_APPLICABLE
};
enum qvzvd__EnetPortDuplexModeConfig
{
    qvzvd__EnetPortDuplexModeConfig__AUTO,
    qvzvd__EnetPortDuplexModeConfig__HALF,
    qvzvd__EnetPortDuplexModeConfig__FULL
};
// The positions differ from qvzvm__EnetLinkSpeed wherever speeds were added: ___2500 is 5 here and
// 4 there, ___10000 is 8 here and 5 there.
enum qvzvd__EnetPortSpeedConfig
{
    qvzvd__EnetPortSpeedConfig__AUTO,
    qvzvd__EnetPortSpeedConfig___10,
    qvzvd__EnetPortSpeedConfig___100,
    qvzvd__EnetPortSpeedConfig___1000,
    qvzvd__EnetPortSpeedConfig___2000,
    qvzvd__EnetPortSpeedConfig___2500,
    qvzvd__EnetPortSpeedConfig___4000,
    qvzvd__EnetPortSpeedConfig___8000,
    qvzvd__EnetPortSpeedConfig___10000,
    qvzvd__EnetPortSpeedConfig___40000
};
// Has the same three answers as qvzvd__BooleanStatus. UNKNOWN, as 2, is non-zero, so this is no
// drop-in for a bool.
enum qvzvd__ZvBooleanType
{
    qvzvd__ZvBooleanType__FALSE,
    qvzvd__ZvBooleanType__TRUE,
    qvzvd__ZvBooleanType__UNKNOWN
};
// Has the same values as qvzvd__BootPriorityModeConfig, which iSCSI connections use, but the two
// are different types. FC and FCoE connections take this one.
enum qvzvd__FcBootPriorityModeConfig
{
    qvzvd__FcBootPriorityModeConfig__DISABLED,
    qvzvd__FcBootPriorityModeConfig__PRIMARY,
    qvzvd__FcBootPriorityModeConfig__SECONDARY,
    qvzvd__FcBootPriorityModeConfig__USE_BIOS
};
enum qvzvd__EnetPortTrunkingModeConfig
{
    qvzvd__EnetPortTrunkingModeConfig__AUTO,
    qvzvd__EnetPortTrunkingModeConfig__PRIMARY,
    qvzvd__EnetPortTrunkingModeConfig__SECONDARY
};
// The uplink set and the dedicated network both choose their port grouping through this type,
// since a dedicated network has ports of its own.
enum qvzvd__EnetUplinkSetAggregationMode
{
    qvzvd__EnetUplinkSetAggregationMode__AUTO,
    qvzvd__EnetUplinkSetAggregationMode__FAILOVER
};
// LOGGED_IN is 2 and its uncertified form 12, so a login test must name both. The reasons for a
// missing login are spelled out in the values between and after them.
enum qvzvd__FcPortStatus
{
    qvzvd__FcPortStatus__UNKNOWN,
    qvzvd__FcPortStatus__NOT_LOGGED_IN,
    qvzvd__FcPortStatus__LOGGED_IN,
    qvzvd__FcPortStatus__EKEY_FAULT,
    qvzvd__FcPortStatus__INIT_FAILURE,
    qvzvd__FcPortStatus__INCOMPATIBLE,
    qvzvd__FcPortStatus__UNSUPPORTED,
    qvzvd__FcPortStatus__ADMINISTRATIVELY_DISABLED,
    qvzvd__FcPortStatus__UNPOPULATED,
    qvzvd__FcPortStatus__UNRECOGNIZED,
    qvzvd__FcPortStatus__FAILED_VALIDATION,
    qvzvd__FcPortStatus__SMART_LINK,
    qvzvd__FcPortStatus__LOGGED_IN_UNCERTIFIED,
    qvzvd__FcPortStatus__DISABLED_LOOP_PROTECTED,
    qvzvd__FcPortStatus__DISABLED_PAUSE_PROTECTED,
    qvzvd__FcPortStatus__FABRIC_TYPE_MISMATCH,
    qvzvd__FcPortStatus__UNSUPPORTED_STORAGE
};
// The measured speed, fastest first: ___8 is 0, ___0 is 4 and UNKNOWN is 5. The order and texts
// are those of qvzvm__FcSpeed.
enum qvzvd__FcPortSpeed
{
    qvzvd__FcPortSpeed___8,
    qvzvd__FcPortSpeed___4,
    qvzvd__FcPortSpeed___2,
    qvzvd__FcPortSpeed___1,
    qvzvd__FcPortSpeed___0,
    qvzvd__FcPortSpeed__UNKNOWN
};
// Adds UNKNOWN and NONE to the states known to qvzvm__LedStatus and puts LIT before MIXED.
enum qvzvd__LedStatus
{
    qvzvd__LedStatus__DISABLED,
    qvzvd__LedStatus__UNLIT,
    qvzvd__LedStatus__LIT,
    qvzvd__LedStatus__MIXED,
    qvzvd__LedStatus__UNKNOWN,
    qvzvd__LedStatus__NONE
};
// Rising order with the two special settings in front: DISABLED is 0, AUTO 1, ___1 is 2 and ___8
// is 5. For ___4 the position 4 equals the speed, which is chance and holds for no other entry.
enum qvzvd__FcPortSpeedConfig
{
    qvzvd__FcPortSpeedConfig__DISABLED,
    qvzvd__FcPortSpeedConfig__AUTO,
    qvzvd__FcPortSpeedConfig___1,
    qvzvd__FcPortSpeedConfig___2,
    qvzvd__FcPortSpeedConfig___4,
    qvzvd__FcPortSpeedConfig___8
};
enum qvzvd__ZvEventChangeType
{
    qvzvd__ZvEventChangeType__OBJ_ADD,
    qvzvd__ZvEventChangeType__OBJ_MOD,
    qvzvd__ZvEventChangeType__OBJ_DEL,
    qvzvd__ZvEventChangeType__NONE
};
// What performManagedObjectsOperation can do to a list of objects. LED_LIT and LED_UNLIT are two
// operations, where the older setLed request has one operation with a bool.
enum qvzvd__ZvObjectOperation
{
    qvzvd__ZvObjectOperation__REDISTRIBUTE_UPLINK_CONNECTIONS,
    qvzvd__ZvObjectOperation__LED_LIT,
    qvzvd__ZvObjectOperation__LED_UNLIT,
    qvzvd__ZvObjectOperation__RESET_PORT_STATISTICS,
    qvzvd__ZvObjectOperation__RESET_PORT_LOOP_PROTECTION
};
enum qvzvd__ZvObjectType
{
    qvzvd__ZvObjectType__UNKNOWN_TYPE,
    qvzvd__ZvObjectType__DOMAIN,
    qvzvd__ZvObjectType__SHARED_PORT_SET,
    qvzvd__ZvObjectType__ZV_FC_MODULE_UPLINK_SET,
    qvzvd__ZvObjectType__NETWORK,
    qvzvd__ZvObjectType__FABRIC,
    qvzvd__ZvObjectType__PROFILE,
    qvzvd__ZvObjectType__PHY_SERVER,
    qvzvd__ZvObjectType__ZV_ENET_MODULE,
    qvzvd__ZvObjectType__ZV_FC_MODULE,
    qvzvd__ZvObjectType__UNKNOWN_MODULE,
    qvzvd__ZvObjectType__BAYWARD,
    qvzvd__ZvObjectType__ENCLOSURE,
    qvzvd__ZvObjectType__ENET_MODULE_PORT,
    qvzvd__ZvObjectType__FC_MODULE_PORT,
    qvzvd__ZvObjectType__PHY_SERVER_ENET_PORT,
    qvzvd__ZvObjectType__PHY_SERVER_FC_PORT,
    qvzvd__ZvObjectType__USER,
    qvzvd__ZvObjectType__FIRMWARE_PROGRESS,
    qvzvd__ZvObjectType__HEARTBEAT,
    qvzvd__ZvObjectType__TYPE_NOT_SET,
    // Same position, 21, as EXT_MANAGER in the qvzvm enum, but with another wire text. A reader
    // for one namespace would reject the text of the other.
    qvzvd__ZvObjectType__EXT_MANAGER_LOCK,
    qvzvd__ZvObjectType__PORT_MONITOR,
    qvzvd__ZvObjectType__LDAP_CONFIG,
    // No object has changed in this case: by its name the value reports that events were flushed,
    // so a client should re-read the state it cares about instead of waiting for single events.
    qvzvd__ZvObjectType__EVENTS_FLUSHED
};
enum qvzvd__PxeBootSetting
{
    qvzvd__PxeBootSetting__DISABLED,
    qvzvd__PxeBootSetting__ENABLED,
    qvzvd__PxeBootSetting__USE_BIOS
};
// Login state of one initiator. LOGGED_IN is 0, and qvzvd__FcInitiatorStatus holds the value by
// pointer, so a missing state can be told from a login.
enum qvzvd__LoginStatus
{
    qvzvd__LoginStatus__LOGGED_IN,
    qvzvd__LoginStatus__NOT_LOGGED_IN,
    qvzvd__LoginStatus__LOGIN_FAILED,
    qvzvd__LoginStatus__NO_NPIV_SUPPORT
};
enum qvzvd__FcTopology
{
    qvzvd__FcTopology__LOOP_ONLY,
    qvzvd__FcTopology__POINT_TO_POINT,
    qvzvd__FcTopology__LOOP_PREFERRED
};
// The lower-case texts are the wire texts. udp is 0, so it is what a remote log target gets if
// transport is left cleared.
enum qvzvd__Transport
{
    qvzvd__Transport__udp,
    qvzvd__Transport__tcp
};
enum qvzvd__Security
{
    qvzvd__Security__none,
    qvzvd__Security__stunnel
};
enum qvzvd__TimeFormat
{
    qvzvd__TimeFormat__rfc3164,
    qvzvd__TimeFormat__iso8601
};
// Most severe first: critical is 0 and info is 3. A filter that lets through everything at least
// as severe as a limit therefore tests for less than or equal.
enum qvzvd__LogSeverity
{
    qvzvd__LogSeverity__critical,
    qvzvd__LogSeverity__error,
    qvzvd__LogSeverity__warning,
    qvzvd__LogSeverity__info
};
// One value per administrator role, plus ROLE_UNKNOWN as 0. They match the four permission flags
// of qvzvd__UserAccessPermissions: domain, network, storage and server.
enum qvzvd__RoleType
{
    qvzvd__RoleType__ROLE_UNKNOWN,
    qvzvd__RoleType__ROLE_DOMAIN,
    qvzvd__RoleType__ROLE_NETWORK,
    qvzvd__RoleType__ROLE_STORAGE,
    qvzvd__RoleType__ROLE_SERVER
};
// Operations that can be granted to a role. qvzvd__OperationConfig pairs one of these with an
// enabled flag, and qvzvd__RoleOperationConfig gathers such pairs for a role.
enum qvzvd__OperationType
{
    qvzvd__OperationType__OPERATION_UNKNOWN,
    qvzvd__OperationType__OPERATION_FIRMWARE_UPDATE,
    qvzvd__OperationType__OPERATION_SAVE_CONFIG,
    qvzvd__OperationType__OPERATION_RESTORE_CONFIG,
    qvzvd__OperationType__OPERATION_SUPPORT_FILES,
    qvzvd__OperationType__OPERATION_PORT_MONITORING
};
// NONE, value 0, and UNKNOWN, value 4, are different answers: the first says that no remote method
// comes first, the second that the method could not be told.
enum qvzvd__PrimaryLoginMethod
{
    qvzvd__PrimaryLoginMethod__NONE,
    qvzvd__PrimaryLoginMethod__LDAP,
    qvzvd__PrimaryLoginMethod__RADIUS,
    qvzvd__PrimaryLoginMethod__TACACS,
    qvzvd__PrimaryLoginMethod__UNKNOWN
};
enum qvzvd__SSLStrength
{
    qvzvd__SSLStrength__ANY,
    qvzvd__SSLStrength__HIGH
};
// Same order as qvzvm__BwStatus, so OK is 1 and FAILED is 2. The qvzvd operational status has
// DEGRADED at 2, so the two must not be compared by number.
enum qvzvd__BwReportedDeviceStatus
{
    qvzvd__BwReportedDeviceStatus__UNKNOWN,
    qvzvd__BwReportedDeviceStatus__OK,
    qvzvd__BwReportedDeviceStatus__FAILED,
    qvzvd__BwReportedDeviceStatus__DEGRADED
};
// One place higher than qvzvm__AdapterLocation, because UNKNOWN comes first: MEZZ1 is 2 here and 1
// there. MEZZ4 has no counterpart in this list.
enum qvzvd__ServerPortAdapterLocation
{
    qvzvd__ServerPortAdapterLocation__UNKNOWN,
    qvzvd__ServerPortAdapterLocation__LOM,
    qvzvd__ServerPortAdapterLocation__MEZZ1,
    qvzvd__ServerPortAdapterLocation__MEZZ2,
    qvzvd__ServerPortAdapterLocation__MEZZ3
};
enum qvzvd__ImportStatus
{
    qvzvd__ImportStatus__NOT_IMPORTED,
    qvzvd__ImportStatus__IMPORTED,
    qvzvd__ImportStatus__UNKNOWN
};
// Errors only: there is no success value, and 0 is PARSE_ERROR. A cleared variable of this type
// would therefore report an error.
enum qvzvd__XMLConfigurationStatus
{
    qvzvd__XMLConfigurationStatus__PARSE_ERROR,
    qvzvd__XMLConfigurationStatus__VERSION_ERROR,
    // The spelling HW_SIGNITURE is what the identifier puts on the wire. Changing it would make
    // gSOAP expect a different text.
    qvzvd__XMLConfigurationStatus__HW_SIGNITURE_ERROR,
    qvzvd__XMLConfigurationStatus__CONFIGURATION_ERROR,
    qvzvd__XMLConfigurationStatus__DOMAIN_STATE_ERROR
};
// SUCCESS is 0 and the values that follow all begin with ERROR, so a single comparison with
// SUCCESS separates good entries from bad ones. The names give the reason for the object in
// question.
enum qvzvd__XMLConfigurationObjectChangeStatus
{
    qvzvd__XMLConfigurationObjectChangeStatus__SUCCESS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_ID_NOT_FOUND,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INSUFFICIENT_PERMISSIONS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_PORT_IN_USE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_ID_IN_USE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_NAME_IN_USE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_VLAN_ID_IN_USE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_DOMAIN_VERSION_MISMATCH,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_DOMAIN_IOSIGNATURE_MISMATCH,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ZVM_STATIC_CONFIGURATION,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_MAC_CACHE_REFRESH_INTERVAL,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_HWADDRESS_ID,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_HWADDRESS_READ_ONLY,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_VLAN_ID,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_NAME,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_NAME_NOT_GIVEN,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_PORT_TYPE,
    // This value and the next four describe port roles that do not fit the mode of their set, for
    // example an AUTO port in a FAILOVER set or a PRIMARY port in an AUTO set.
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FAILOVER_PORTSET_WITH_AUTO_PORT_MODE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FAILOVER_PORTSET_WITH_MULTIPLE_PRIMARY_PORT_MODE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_AUTO_PORTSET_WITH_PRIMARY_PORT_MODE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_AUTO_PORTSET_WITH_SECONDARY_PORT_MODE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FAILOVER_PORTSET_WITH_NULL_PORT_MODE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRIC_WITH_INVALID_LOGICAL_PORT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRIC_CREATION_NOT_ALLOWED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRIC_IOBAY_CHANGE_NOT_ALLOWED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRIC_DELETION_NOT_ALLOWED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRICS_CAN_NEITHER_BE_CREATED_NOR_BE_DESTROYED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRIC_WITH_INVALID_NUMBER_OF_LOGICAL_PORTS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_SMARTLINK_ENABLED_WITH_NO_PORTS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_UPLINKSET_WITH_MULTIPLE_NATIVE_NETWORKS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_NETWORK_IN_USE_BY_PROFILE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRIC_IN_USE_BY_PROFILE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRIC_WITH_INVALID_BAY_PORT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_DUPLICATE_TRAP_DESTINATION,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_TRAP_DESTINATION,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_TRAP_CONFIGURATION,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_SNMP_COMMUNITY,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_SNMP_SYSCONTACT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_SNMP_CONFIGURATION,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ID_FORMAT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_NAME_FORMAT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ULMDATA_FORMAT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_DELETE_OBJ_FAILED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_CREATE_OBJ_FAILED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_UPDATE_OBJ_FAILED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FAILOVER_PORTSET_WITH_NO_PRIMARY_PORT_MODE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_SOAP_DESERIALIZATION_FAILED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_SOAP_SERIALIZATION_FAILED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_UNDEFINED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ENET_MAC_POOL_SETTING,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_FC_WWN_POOL_SETTING,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ENET_MAC_USER_POOL_SETTING,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_FC_WWN_USER_POOL_SETTING,
    // Ties in with the full_list flag of the array classes: by its name this value answers a
    // request that sent a partial list where one is not allowed.
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_PARTIAL_LIST_NOT_ALLOWED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_PORT_CHANGE_NOT_ALLOWED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_MAC_CHANGE_NOT_ALLOWED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_WWN_CHANGE_NOT_ALLOWED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_DELETE_PROFILE_CONNECTIONS_FAILED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_ASSIGN_PROFILE_TO_SLOT_FAILED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_MULTIPLE_ENET_CONNECTIONS_WITH_PXE_ENABLED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_MULTIPLE_FC_CONNECTIONS_WITH_PRIMARY_SANBOOT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_SECONDARY_SANBOOT_FC_CONNECTION_WITH_NO_PRIMARY_SANBOOT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FC_CONNECTION_WITH_INVALID_BOOTLUN,
    // With the externally defined assignment type the request has to bring the WWNs itself; this
    // value, and the next one for MACs, reports that they were missing.
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_EXTERNALLY_DEFINED_ASSIGNMENT_TYPE_WITH_NO_WWNS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_EXTERNALLY_DEFINED_ASSIGNMENT_TYPE_WITH_NO_MACS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_REQUESTED_OBJECT_ALREADY_EXISTS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_CONFIGURATION,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_BW_FW_REVISION,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FW_INCOMPATIBLE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INTERNAL_ERROR,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_OPERATION_NOT_SUPPORTED_IN_DOMAIN_MODE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ADDRESS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ADDRESS_RANGE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ADDRESS_GROUP_VALUE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_ADDRESS_FORMAT,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_DEVICE_POWER_STATE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INSUFFICIENT_MAC_ADDRESSES,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INSUFFICIENT_WWN_ADDRESSES,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_BW_NOT_AVAILABLE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_CANNOT_ASSIGN_TO_DEVICE_TYPE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_DEVICE_BAY_IN_USE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_MAC_ADDRESS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_WWN_ADDRESS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_DUPLICATE_MAC_ADDRESS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_DUPLICATE_WWN_ADDRESS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_TOO_MANY_OBJECTS,
    // Answers a checksum that no longer fits. setZvXmlBaseConfiguration can send such a checksum,
    // and the matching get request returns one.
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_CHECKSUM_MISMATCH,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_OBJECT_IN_USE,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_PORT_SET_DOES_NOT_EXIST,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_CREDENTIALS,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_FABRIC_DELETION_OR_IOBAY_CHANGE_NOT_ALLOWED,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_NOT_LOCAL_USER,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_NOT_LDAP_USER,
    qvzvd__XMLConfigurationObjectChangeStatus__ERROR_INVALID_OPERATION
};
// What happened to the object, independent of whether it went well:
// qvzvd__ConfigurationObjectStatus carries this action next to a status, and both are needed to
// judge an entry.
enum qvzvd__XMLConfigurationObjectChangeAction
{
    qvzvd__XMLConfigurationObjectChangeAction__ADDED,
    qvzvd__XMLConfigurationObjectChangeAction__REMOVED,
    qvzvd__XMLConfigurationObjectChangeAction__MODIFIED,
    qvzvd__XMLConfigurationObjectChangeAction__NOT_CHANGED
};
// Role of the answering manager. SLAVE is 2 here, where qvzvd__IoModuleZvManagerRole has
// SUBORDINATE at the same position, so the texts differ.
enum qvzvd__ZvManagerMode
{
    qvzvd__ZvManagerMode__PRIMARY,
    qvzvd__ZvManagerMode__STANDBY,
    qvzvd__ZvManagerMode__SLAVE,
    qvzvd__ZvManagerMode__UNKNOWN
};
// Splits the configured states more finely than qvzvd__DomainConfigurationState by adding
// CREATED_CONFIGURED_USER and CREATED_CONFIGURED_UNIQUE as 3 and 4. That moves
// CREATED_CONFIGURED_PROFILES from 4 to 6.
enum qvzvd__EnhancedDomainConfigurationState
{
    qvzvd__EnhancedDomainConfigurationState__POTENTIAL_NOT_DISCOVERED,
    qvzvd__EnhancedDomainConfigurationState__POTENTIAL_DISCOVERED,
    qvzvd__EnhancedDomainConfigurationState__CREATED_UNCONFIGURED,
    qvzvd__EnhancedDomainConfigurationState__CREATED_CONFIGURED_USER,
    qvzvd__EnhancedDomainConfigurationState__CREATED_CONFIGURED_UNIQUE,
    qvzvd__EnhancedDomainConfigurationState__CREATED_CONFIGURED_NO_PROFILES,
    qvzvd__EnhancedDomainConfigurationState__CREATED_CONFIGURED_PROFILES,
    qvzvd__EnhancedDomainConfigurationState__UNKNOWN
};
// The shorter list is still sent by showDomainOverview next to the finer one. The first three
// positions are equal in both; UNKNOWN is 5 here and 7 there.
enum qvzvd__DomainConfigurationState
{
    qvzvd__DomainConfigurationState__POTENTIAL_NOT_DISCOVERED,
    qvzvd__DomainConfigurationState__POTENTIAL_DISCOVERED,
    qvzvd__DomainConfigurationState__CREATED_UNCONFIGURED,
    qvzvd__DomainConfigurationState__CREATED_CONFIGURED_NO_PROFILES,
    qvzvd__DomainConfigurationState__CREATED_CONFIGURED_PROFILES,
    qvzvd__DomainConfigurationState__UNKNOWN
};
// Three known states, not two: a suspended external manager is neither locked nor unlocked. LOCKED
// is 2, so testing for non-zero would include SUSPENDED and UNKNOWN.
enum qvzvd__ExternalManagerLockState
{
    qvzvd__ExternalManagerLockState__UNLOCKED,
    qvzvd__ExternalManagerLockState__SUSPENDED,
    qvzvd__ExternalManagerLockState__LOCKED,
    qvzvd__ExternalManagerLockState__UNKNOWN
};
// IPV4_IPV6 is a value of its own, 2, so code that asks whether IPv6 is in use has to accept both
// IPV6 and IPV4_IPV6.
enum qvzvd__DomainIpMode
{
    qvzvd__DomainIpMode__IPV4,
    qvzvd__DomainIpMode__IPV6,
    qvzvd__DomainIpMode__IPV4_IPV6,
    qvzvd__DomainIpMode__UNKNOWN
};
// NONE is 0 and also the default of qvzvd__AuthenticationConfig. The other two values need
// credentials, which that class keeps optional.
enum qvzvd__AuthenticationMethod
{
    qvzvd__AuthenticationMethod__NONE,
    qvzvd__AuthenticationMethod__CHAP,
    qvzvd__AuthenticationMethod__CHAPM
};
// iSCSI connections take this type in their bootEnabled member, which is thus a choice of four and
// no yes or no.
enum qvzvd__BootPriorityModeConfig
{
    qvzvd__BootPriorityModeConfig__DISABLED,
    qvzvd__BootPriorityModeConfig__PRIMARY,
    qvzvd__BootPriorityModeConfig__SECONDARY,
    qvzvd__BootPriorityModeConfig__USE_BIOS
};
// With CUSTOM the speeds come from the minimum and maximum members beside it. The Ethernet
// connection config falls back to PREFERRED, value 2, when the element is missing.
enum qvzvd__ProfileConnectionSpeedType
{
    qvzvd__ProfileConnectionSpeedType__UNKNOWN,
    qvzvd__ProfileConnectionSpeedType__AUTO,
    qvzvd__ProfileConnectionSpeedType__PREFERRED,
    qvzvd__ProfileConnectionSpeedType__CUSTOM,
    qvzvd__ProfileConnectionSpeedType__DISABLED
};
// Explicit numbers make the value equal to the figure in its name, 1, 2, 4 and 8. Nothing stands
// for 0, so a cleared variable holds none of the enumerators and has to be set.
enum qvzvd__FCoEPreDefinedPortSpeed
{
    qvzvd__FCoEPreDefinedPortSpeed___1 = 1,
    qvzvd__FCoEPreDefinedPortSpeed___2 = 2,
    qvzvd__FCoEPreDefinedPortSpeed___4 = 4,
    qvzvd__FCoEPreDefinedPortSpeed___8 = 8
};
enum qvzvd__DomainPortAssignmentAlgorithm
{
    qvzvd__DomainPortAssignmentAlgorithm__UNKNOWN,
    qvzvd__DomainPortAssignmentAlgorithm__ROUND_ROBIN
};
// ZV_DOMAIN hands the choice to the setting of the domain, which is
// qvzvd__DomainPortAssignmentAlgorithm. It is the default of a qvzvm profile, so profiles follow
// the domain unless told otherwise.
enum qvzvd__ProfilePortAssignmentAlgorithm
{
    qvzvd__ProfilePortAssignmentAlgorithm__UNKNOWN,
    qvzvd__ProfilePortAssignmentAlgorithm__ZV_DOMAIN,
    qvzvd__ProfilePortAssignmentAlgorithm__ROUND_ROBIN,
    qvzvd__ProfilePortAssignmentAlgorithm__MB_EQUAL_DIST
};
// Used for a network and for the domain-wide settings alike, both with AUTO as default. The speed
// member next to it matters when this says CUSTOM.
enum qvzvd__PreferredPortSpeedType
{
    qvzvd__PreferredPortSpeedType__UNKNOWN,
    qvzvd__PreferredPortSpeedType__AUTO,
    qvzvd__PreferredPortSpeedType__CUSTOM
};
// Says how the id of showManagedObjects is to be understood. MatchById is 0 and the default, so a
// name or guid needs this set as well as the id itself.
enum qvzvd__MatchByIdType
{
    qvzvd__MatchByIdType__MatchById,
    qvzvd__MatchByIdType__MatchByGuid,
    qvzvd__MatchByIdType__MatchByName,
    qvzvd__MatchByIdType__MatchByModuleGuid,
    qvzvd__MatchByIdType__MatchByPortGuid
};
// UNRESTRICTED, the default where this type is used, sets no limit. With CUSTOM the limit is the
// speed member that follows it.
enum qvzvd__MaxPortSpeedType
{
    qvzvd__MaxPortSpeedType__UNKNOWN,
    qvzvd__MaxPortSpeedType__UNRESTRICTED,
    qvzvd__MaxPortSpeedType__CUSTOM
};
// Unlike qvzvd__ProfileConnectionSpeedType this has PRE_DEFINED at 1, which points to one of the
// fixed steps of qvzvd__FCoEPreDefinedPortSpeed, and no AUTO.
enum qvzvd__FCoEProfileConnectionSpeedType
{
    qvzvd__FCoEProfileConnectionSpeedType__UNKNOWN,
    qvzvd__FCoEProfileConnectionSpeedType__PRE_DEFINED,
    qvzvd__FCoEProfileConnectionSpeedType__CUSTOM,
    qvzvd__FCoEProfileConnectionSpeedType__DISABLED
};
enum qvzvd__DCBXReason
{
    qvzvd__DCBXReason__Disabled,
    qvzvd__DCBXReason__Ok,
    // The part _x0020 stands for one blank, so this identifier reads and writes "Peer disabled".
    // The texts are whole phrases, and a changed word would no longer match.
    qvzvd__DCBXReason__Peer_x0020disabled,
    qvzvd__DCBXReason__Error_x0020during_x0020configuration,
    qvzvd__DCBXReason__Not_x0020advertising_x0020dcbx_x0020support,
    qvzvd__DCBXReason__Does_x0020not_x0020support_x0020dcbx,
    qvzvd__DCBXReason__Incompatible_x0020configuration,
    qvzvd__DCBXReason__Not_x0020accepting_x0020changes,
    qvzvd__DCBXReason__Unknown
};
// Unknown is 0, Ok is 1. In qvzvd__DCBXReason Ok is 1 too, but 0 there is Disabled and Unknown
// comes last.
enum qvzvd__DCBXStatus
{
    qvzvd__DCBXStatus__Unknown,
    qvzvd__DCBXStatus__Ok,
    qvzvd__DCBXStatus__Failed
};
// An uplink may serve Ethernet or FC, or still be free for either as PORT_CAPABILITY_AVAILABLE,
// value 0. The port class holds this by pointer, so no answer differs from available.
enum qvzvd__PortCapabilityType
{
    qvzvd__PortCapabilityType__PORT_CAPABILITY_AVAILABLE,
    qvzvd__PortCapabilityType__PORT_CAPABILITY_ENET,
    qvzvd__PortCapabilityType__PORT_CAPABILITY_FC
};
enum qvzvd__PortMonitorStatus
{
    qvzvd__PortMonitorStatus__NOT_MONITORED,
    qvzvd__PortMonitorStatus__MONITORED_INGRESS,
    qvzvd__PortMonitorStatus__MONITORED_EGRESS,
    qvzvd__PortMonitorStatus__MONITORED_BOTH,
    qvzvd__PortMonitorStatus__MIRROR_TO_PORT
};
// Not a bool: UNKNOWN is 2 and would pass a plain condition. The link between modules and the DCC
// state of a connector are reported with this type.
enum qvzvd__BooleanStatus
{
    qvzvd__BooleanStatus__FALSE,
    qvzvd__BooleanStatus__TRUE,
    qvzvd__BooleanStatus__UNKNOWN
};
enum qvzvd__PidLedColor
{
    qvzvd__PidLedColor__OFF,
    qvzvd__PidLedColor__GREEN,
    qvzvd__PidLedColor__GREEN_FLASHING,
    qvzvd__PidLedColor__AMBER,
    qvzvd__PidLedColor__AMBER_FLASHING,
    qvzvd__PidLedColor__BLUE,
    qvzvd__PidLedColor__PURPLE,
    // UNKNOWN is 7 and WHITE follows as 8, so UNKNOWN does not close the list. A loop or range
    // test that stops at UNKNOWN would leave out white.
    qvzvd__PidLedColor__UNKNOWN,
    qvzvd__PidLedColor__WHITE
};
enum qvzvd__DuplexStatus
{
    qvzvd__DuplexStatus__UNKNOWN,
    qvzvd__DuplexStatus__HALF,
    qvzvd__DuplexStatus__FULL
};
// Order and texts are those of qvzvm__LinkStatus, from LINKED 0 to DISABLED_LOOP_PROTECTED 19. The
// types remain separate, so helper functions for one do not accept the other.
enum qvzvd__LinkStatus
{
    qvzvd__LinkStatus__LINKED,
    qvzvd__LinkStatus__LINKED_ACTIVE,
    qvzvd__LinkStatus__LINKED_STANDBY,
    qvzvd__LinkStatus__NOT_LINKED,
    qvzvd__LinkStatus__EKEY_FAULT,
    qvzvd__LinkStatus__NETWORK_DEPENDANT_UNLINKED,
    qvzvd__LinkStatus__UNKNOWN,
    qvzvd__LinkStatus__REMOVED,
    qvzvd__LinkStatus__INCOMPATIBLE,
    qvzvd__LinkStatus__UNSUPPORTED,
    qvzvd__LinkStatus__ADMINISTRATIVELY_DISABLED,
    qvzvd__LinkStatus__UNPOPULATED,
    qvzvd__LinkStatus__UNRECOGNIZED,
    qvzvd__LinkStatus__FAILED_VALIDATION,
    qvzvd__LinkStatus__PORT_PAIR_VIOLATION,
    qvzvd__LinkStatus__SMART_LINK,
    qvzvd__LinkStatus__LINKED_UNCERTIFIED,
    qvzvd__LinkStatus__LINKED_ACTIVE_UNCERTIFIED,
    qvzvd__LinkStatus__LINKED_STANDBY_UNCERTIFIED,
    qvzvd__LinkStatus__DISABLED_LOOP_PROTECTED
};
// Because UNKNOWN takes 0, the number equals the port: PORT1 is 1 and PORT8 is 8.
enum qvzvd__ServerNicPortNumber
{
    qvzvd__ServerNicPortNumber__UNKNOWN,
    qvzvd__ServerNicPortNumber__PORT1,
    qvzvd__ServerNicPortNumber__PORT2,
    qvzvd__ServerNicPortNumber__PORT3,
    qvzvd__ServerNicPortNumber__PORT4,
    qvzvd__ServerNicPortNumber__PORT5,
    qvzvd__ServerNicPortNumber__PORT6,
    qvzvd__ServerNicPortNumber__PORT7,
    qvzvd__ServerNicPortNumber__PORT8
};
// VIRT_NIC1 to VIRT_NIC4 are 1 to 4. NONE, value 0, says that the port is not divided, while
// UNKNOWN, value 5, says that this could not be told.
enum qvzvd__ServerVirtualNicNumber
{
    qvzvd__ServerVirtualNicNumber__NONE,
    qvzvd__ServerVirtualNicNumber__VIRT_NIC1,
    qvzvd__ServerVirtualNicNumber__VIRT_NIC2,
    qvzvd__ServerVirtualNicNumber__VIRT_NIC3,
    qvzvd__ServerVirtualNicNumber__VIRT_NIC4,
    qvzvd__ServerVirtualNicNumber__UNKNOWN
};
// Extends the qvzvm list, whose six values keep positions 0 to 5, by five connector forms. A reply
// in this namespace can name a layer the older enum cannot hold.
enum qvzvd__EnetModulePortPhysLayer
{
    qvzvd__EnetModulePortPhysLayer__UNKNOWN,
    qvzvd__EnetModulePortPhysLayer__BACKPLANE,
    qvzvd__EnetModulePortPhysLayer___1000_T,
    qvzvd__EnetModulePortPhysLayer__CX_4,
    qvzvd__EnetModulePortPhysLayer___1000_SX,
    qvzvd__EnetModulePortPhysLayer___10G_SX,
    qvzvd__EnetModulePortPhysLayer__SFP,
    qvzvd__EnetModulePortPhysLayer__XFP,
    qvzvd__EnetModulePortPhysLayer___10G_SFP,
    qvzvd__EnetModulePortPhysLayer___10G_SFP_BACKPLANE,
    qvzvd__EnetModulePortPhysLayer___10G_SFP_CX4
};
enum qvzvd__IoModuleZvManagerRole
{
    qvzvd__IoModuleZvManagerRole__PRIMARY,
    qvzvd__IoModuleZvManagerRole__STANDBY,
    qvzvd__IoModuleZvManagerRole__SUBORDINATE,
    qvzvd__IoModuleZvManagerRole__UNKNOWN
};
// UNKNOWN is 0, and members of this type are optional pointers. A reader meets two forms of not
// knowing: a null pointer for a missing element and this value for an undetermined type.
enum qvzvd__FcModuleType
{
    qvzvd__FcModuleType__FC_MODULE_UNKNOWN,
    qvzvd__FcModuleType__FC_MODULE_4P_4G,
    qvzvd__FcModuleType__FC_MODULE_8P_8G,
    qvzvd__FcModuleType__FC_MODULE_4FP_4EP_10G,
    qvzvd__FcModuleType__FC_MODULE_8FP_8EP_10G
};
// Zero is OK and there is no unknown value. The classes of this namespace hold the status by
// pointer, so test for null before taking 0 as good news.
enum qvzvd__CommStatus
{
    qvzvd__CommStatus__OK,
    qvzvd__CommStatus__FAILED,
    qvzvd__CommStatus__FAILED_PARENT,
    qvzvd__CommStatus__FAILED_INVALID_CREDENTIALS,
    qvzvd__CommStatus__FAILED_SERIALNUMBER_MISMATCH
};

// The number after a member is gSOAP's occurrence mark: 1 means the element must appear, 0 that it
// may be missing, and a pair such as 0:17 sets an upper limit too. Elements are written in the
// order of the members, so moving a member changes the message.
class qvzvm__ZvEvent
{ public:
    std::string objectId 1;
    enum qvzvm__ZvEventChangeType changeType 1;
    enum qvzvm__ZvObjectType targetType 1;
    std::string id 1;
    // gSOAP sets this to the context that made the object and does not write it to the message.
    // What a reply contains lives in that context and is gone after soap_destroy and soap_end, so
    // copy whatever has to last longer.
    struct soap *soap;
};
// The vector holds plain pointers, so clearing or destroying it does not free the events; the soap
// context does that. An answer without events is legal and gives an empty vector.
class qvzvm__ArrayOfZvEvents
{ public:
    std::vector<qvzvm__ZvEvent*> event 0;
    struct soap *soap;
};
// Enum values are stored directly here, not by pointer. At least one target has to be given; the
// qvzvd class of the same name calls its element type instead of target and allows an empty list.
class qvzvm__ArrayOfZvObjectType
{ public:
    std::vector<enum qvzvm__ZvObjectType> target 1;
    struct soap *soap;
};
class qvzvm__extraData
{ public:
    // "-item" and "-mixed" name no child: the reader takes the element's text into __item and
    // the literal content after it into __mixed.
    std::string __item;
    // The @ makes name an attribute in the start tag. It is the key of the entry, while the value
    // is the element text above.
    @std::string name 1;
    // gSOAP writes an _XML string as it stands, without escaping. Whatever is put here must
    // therefore already be well-formed markup.
    _XML __mixed;
    struct soap *soap;
};
// Summary of a certificate, not the certificate itself: the encoded form does not appear here.
// Issuer and subject are split into organization, unit and common name.
class qvzvm__x509CertificateInfo
{ public:
    xsd__byte certificateVersion 1;
    std::string issuerOrganization 1;
    std::string issuerOrganizationalUnit 1;
    std::string issuerCommonName 1;
    std::string subjectOrganization 1;
    std::string subjectOrganizationalUnit 1;
    std::string subjectCommonName 1;
    // gSOAP maps time_t to the schema type dateTime, so validFrom and validTo are seconds since
    // the epoch in memory and a date text on the wire. They can be compared with time() directly.
    time_t validFrom 1;
    time_t validTo 1;
    std::string serialNumber 1;
    int extensionCount 1;
    // removeCertificate identifies a certificate by its MD5 fingerprint, so this member is what a
    // caller has to keep from a listing in order to delete an entry later.
    std::string md5Fingerprint 1;
    std::string sha1Fingerprint 1;
    std::vector<qvzvm__extraData*> extraData 0;
    struct soap *soap;
};
// The count is a separate element that gSOAP does not tie to the vector. Loop over
// certificate.size() when reading, and set both when writing.
class qvzvm__certificates
{ public:
    int numberOfCertificates 1;
    std::vector<qvzvm__x509CertificateInfo*> certificate 0;
    std::vector<qvzvm__extraData*> extraData 0;
    struct soap *soap;
};
// The list used by getCertificateInfoArray. Unlike qvzvm__certificates it has no separate count,
// so the vector is the sole measure of its length.
class qvzvm__ArrayOfX509CertificateInfo
{ public:
    std::vector<qvzvm__x509CertificateInfo*> item 0;
    struct soap *soap;
};
// Four independent flags; holding the domain role does not set the others. The qvzvd namespace has
// two more classes with the same four members, so permissions must be copied flag by flag between
// them.
class qvzvm__userPermissions
{ public:
    bool domainAdministrator 1;
    bool networkAdministrator 1;
    bool storageAdministrator 1;
    bool serverAdministrator 1;
    struct soap *soap;
};
// permissions is a pointer although it is required. It has to point at a filled object before the
// user is sent, and the object must live until the call is over.
class qvzvm__userInfo
{ public:
    std::string username 1;
    std::string fullname 1;
    std::string contactInfo 1;
    bool isEnabled 1;
    qvzvm__userPermissions *permissions 1;
    struct soap *soap;
};
// Has no session key or id, so several sessions of one user look the same apart from their
// permissions.
class qvzvm__userSession
{ public:
    std::string username 1;
    qvzvm__userPermissions *permissions 1;
    struct soap *soap;
};
// The login reply delivers this token, and later calls carry it in the security header. The key is
// an opaque string that has to be kept and returned unchanged.
class qvzvm__QvZvmSessionKeyToken
{ public:
    std::string zvmSessionKey 1;
    // A plain char pointer because the attribute is optional: left null, gSOAP writes no
    // attribute.
    @char *wsu__Id 0;
    struct soap *soap;
};
// Two pairs describe a fault: type and code for the failed area, and internal type and code for
// the reason. errorText is meant for display, so decisions are better based on the enums.
class qvzvm__faultInfo
{ public:
    enum qvzvm__errorType errorType 1;
    std::string errorCode 1;
    enum qvzvm__internalErrorType internalErrorType 1;
    std::string internalErrorCode 1;
    std::string operationName 1;
    std::string errorText 1;
    struct soap *soap;
};
// logLength is sent beside the text and not derived from it by gSOAP. Use the size of logContents
// when walking the text.
class qvzvm__sysLog
{ public:
    int logLength 1;
    std::string logContents 1;
    struct soap *soap;
};
// Version and build are separate strings. Two images can share a version and differ in build, so
// compare both.
class qvzvm__FwVersionInfo
{ public:
    std::string versionID 1;
    std::string buildID 1;
    struct soap *soap;
};
// One image inside the staged package. imageType is also the key that
// queryStagedFirmwareImageReleaseNotes asks for.
class qvzvm__FwImageInfo
{ public:
    std::string imageType 1;
    std::string versionID 1;
    std::string buildID 1;
    std::string description 1;
    struct soap *soap;
};
// State of one module in an update. Five versions sit side by side, so a reader can compare what
// is staged, queued, running, alternate and intended without a further query.
class qvzvm__FwUpdateStatus
{ public:
    enum qvzvm__FwUpdateState state 1;
    int progress 1;
    enum qvzvm__internalErrorType lastError 1;
    std::string moduleID 1;
    // The five version members are pointers to separate objects. They are marked as required, but
    // a pointer should still be checked before use, since gSOAP enforces occurrence only in strict
    // mode.
    qvzvm__FwVersionInfo *version_staged 1;
    qvzvm__FwVersionInfo *version_queued 1;
    qvzvm__FwVersionInfo *version_running 1;
    qvzvm__FwVersionInfo *version_alternate 1;
    qvzvm__FwVersionInfo *version_intended 1;
    bool stagedCompatibleWithTarget 1;
    // Reported per module, so one disruptive update in a list does not say anything about the
    // others.
    bool disruptiveUpdate 1;
    enum qvzvm__ZvDomainControlMode role 1;
    // Tells Ethernet from FC modules in a mixed list such as that of queryFirmwareUpdateStatuses.
    enum qvzvm__IOBayType module_type 1;
    struct soap *soap;
};
class qvzvm__trapInfo
{ public:
    std::string ipAddress 1;
    std::string community 1;
    struct soap *soap;
};
// Wraps the traps of qvzvm__snmpInfo. It differs from qvzvm__ArrayOfTrapInfo in its element name,
// trapInfo against item, and in the entry class, whose strings are required.
class qvzvm__trapInfoArray
{ public:
    std::vector<qvzvm__trapInfo*> trapInfo 0;
    struct soap *soap;
};
// The read and update operations for SNMP use this class. qvzvm__SNMPInfo, which differs by letter
// case alone, is another type with other member names and optional strings.
class qvzvm__snmpInfo
{ public:
    std::string sysName 1;
    std::string sysLocation 1;
    std::string sysContact 1;
    std::string roCommunity 1;
    std::string rwCommunity 1;
    // Sent next to traps and not computed by gSOAP; keep it equal to the number of entries in the
    // array when writing.
    int numTraps 1;
    qvzvm__trapInfoArray *traps 1;
    struct soap *soap;
};
// Bay and blade are apart: bayState tells what is in the bay, and assignedProfileId belongs to the
// bay, so a profile can be assigned while the bay is empty.
class qvzvm__ServerBayStatus
{ public:
    enum qvzvm__BayState bayState 1;
    enum qvzvm__LedStatus UID 1;
    std::string assignedProfileId 1;
    std::string assignedProfileName 1;
    enum qvzvm__BwStatus bwStatus 1;
    enum qvzvm__CommStatus commStatus 1;
    bool isMultiBladeServer 1;
    bool isMonarch 1;
    // Together with isMultiBladeServer and isMonarch this describes a server that spans several
    // bays. Code that counts servers by bays has to take these members into account.
    std::string bayRange 1;
    struct soap *soap;
};
// bayNumber and bwSlotNumber are two numberings for the same bay. They are separate elements, so
// do not put one in place of the other.
class qvzvm__ServerBayInfo
{ public:
    std::string enclosureName 1;
    std::string serverId 1;
    std::string serialNumber 1;
    std::string productName 1;
    std::string bay 1;
    std::string bayName 1;
    int bayNumber 1;
    int bwSlotNumber 1;
    struct soap *soap;
};
// The common shape of the objects in this namespace: an id, three states, then optional parts.
// info and status are null when the reply leaves them out, which fits the show flags of the
// request.
class qvzvm__ServerBay
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    // The type comes from the qvzvd namespace even here; qvzvm has no ManagedStatus of its own.
    // The two states before it use the qvzvm enum.
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__ServerBayInfo *info 0;
    qvzvm__ServerBayStatus *status 0;
    struct soap *soap;
};
// One address or serial number range, given as first and last value in text form. selected marks
// the range in use, while the collection config repeats the choice as selectedRange.
class qvzvm__ServerZvPersonalityRange
{ public:
    enum qvzvm__RangeType type 1;
    int id 1;
    std::string from 1;
    std::string to 1;
    bool selected 1;
    struct soap *soap;
};
// The one setting of an FC port is its speed. What the port achieves is in the status class as
// opSpeed, which uses a different enum with a different order.
class qvzvm__FcModulePortConfig
{ public:
    enum qvzvm__FcSpeedConfig speed 1;
    struct soap *soap;
};
// A port is described with all its ties: profile, fabric, server port and server. They are plain
// required strings and not pointers, so a tie that does not exist has no null to test for.
class qvzvm__FcModulePortStatus
{ public:
    enum qvzvm__FcSpeed opSpeed 1;
    enum qvzvm__FcPortStatus portConnectStatus 1;
    enum qvzvm__LedStatus PID 1;
    std::string profileId 1;
    std::string profileName 1;
    std::string fabricId 1;
    std::string fabricName 1;
    std::string physicalServerFcPortWWN 1;
    int physicalServerFcPortNum 1;
    std::string physicalServerFcPortId 1;
    enum qvzvm__AdapterLocation physicalServerFcPortLocation 1;
    std::string physicalServerId 1;
    int physicalServerBay 1;
    std::string physicalServerModel 1;
    std::string fcPortUplinkId 1;
    // One string for several ids, as its plural name says, next to the single fcPortUplinkId. It
    // is text and not a list class, so the caller has to split it.
    std::string fcPortDownlinkIds 1;
    struct soap *soap;
};
// Fixed facts about the port, kept apart from the changing ones in qvzvm__FcModulePortStatus.
// enclosureId, moduleBay and portNumber together locate it.
class qvzvm__FcModulePortInfo
{ public:
    std::string portLabel 1;
    std::string enclosureName 1;
    std::string enclosureId 1;
    int moduleBay 1;
    std::string moduleId 1;
    int portNumber 1;
    struct soap *soap;
};
// Has three optional parts. A port read without them still carries its id and states, so check
// info, status and config for null one by one.
class qvzvm__FcModulePort
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__FcModulePortInfo *info 0;
    qvzvm__FcModulePortStatus *status 0;
    qvzvm__FcModulePortConfig *config 0;
    struct soap *soap;
};
class qvzvm__ArrayOfFcModulePort
{ public:
    std::vector<qvzvm__FcModulePort*> item 0;
    struct soap *soap;
};
// Carries the fabrics of the module as a whole list of objects, not as ids. Each fabric can in
// turn hold its uplink ports, so this branch of a reply may be deep.
class qvzvm__FcZvModuleG1Status
{ public:
    enum qvzvm__BwStatus bwStatus 1;
    enum qvzvm__CommStatus commStatus 1;
    enum qvzvm__LedStatus UID 1;
    enum qvzvm__Power powerState 1;
    qvzvm__ArrayOfFcFabric *fabrics 1;
    std::string urlToMgmt 1;
    struct soap *soap;
};
// Same members as the info classes for Ethernet and unknown modules start with. The classes share
// no base, so common code needs a template or a copy per type.
class qvzvm__FcZvModuleG1Info
{ public:
    enum qvzvm__IOBayType ioBayType 1;
    std::string fwRev 1;
    int bay 1;
    std::string enclosureId 1;
    std::string enclosureName 1;
    std::string rackName 1;
    std::string partNumber 1;
    std::string productName 1;
    std::string serialNumber 1;
    std::string manufacturer 1;
    std::string sparePartNumber 1;
    struct soap *soap;
};
// Puts two bay numbers next to one module object, which is optional: with fcModule null the two
// bays are still valid.
class qvzvm__FcAdjacentZvModule
{ public:
    qvzvm__FcZvModuleG1 *fcModule 0;
    int ioBay 1;
    int bSideIoBay 1;
    struct soap *soap;
};
class qvzvm__ArrayOfFcAdjacentZvModule
{ public:
    std::vector<qvzvm__FcAdjacentZvModule*> item 0;
    struct soap *soap;
};
// Server ports and uplink ports are two lists of the same port class. A port in hand does not say
// from which list it came, so keep track while walking them.
class qvzvm__FcZvModuleG1
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__FcZvModuleG1Info *info 0;
    qvzvm__FcZvModuleG1Status *status 0;
    qvzvm__ArrayOfFcModulePort *fcServerPorts 0;
    qvzvm__ArrayOfFcModulePort *fcUplinkPorts 0;
    // Ask this before calling removeFcModule, which needs the id of the module and that of the
    // domain.
    bool isRemovable 1;
    struct soap *soap;
};
class qvzvm__ArrayOfFcZvModuleG1
{ public:
    std::vector<qvzvm__FcZvModuleG1*> item 0;
    struct soap *soap;
};
// The three selection strings are numbered 1, 2 and 4, so there is no third. They are texts to
// show or return, not counts.
class qvzvm__FcFabricStatus
{ public:
    std::string moduleId 1;
    std::string downlinkIds 1;
    qvzvm__ArrayOfFcModulePort *uplinkPorts 0;
    std::string selectionChoice1 1;
    std::string selectionChoice2 1;
    std::string selectionChoice4 1;
    std::string usedByProfileId 1;
    std::string usedByProfilename 1;
    struct soap *soap;
};
class qvzvm__FcFabricInfo
{ public:
    int ioBay 1;
    struct soap *soap;
};
// The writable part of a fabric and the one updateFcFabric takes. Uplinks are named by one string
// of ids, whereas the status lists them as port objects.
class qvzvm__FcFabricConfig
{ public:
    std::string name 1;
    std::string uplinkIds 1;
    enum qvzvm__FcSpeedConfig speed 1;
    struct soap *soap;
};
// newId stands beside id, and both are required strings. Keep using id for requests unless the
// reply gives a reason to change.
class qvzvm__FcFabric
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    std::string newId 1;
    qvzvm__FcFabricConfig *config 0;
    qvzvm__FcFabricInfo *info 0;
    qvzvm__FcFabricStatus *status 0;
    struct soap *soap;
};
class qvzvm__ArrayOfFcFabric
{ public:
    std::vector<qvzvm__FcFabric*> item 0;
    struct soap *soap;
};
// rangesLocked tells whether the address range may still be changed. It belongs with rangeType and
// selectedRange in the config part, so read it before calling updateFcFabricCollection.
class qvzvm__FcFabricCollectionStatus
{ public:
    bool rangesLocked 1;
    bool fcAvailable 1;
    int unassignedConnections 1;
    struct soap *soap;
};
// The WWN ranges to choose from. The entry chosen is named by selectedRange in the config class
// next to it.
class qvzvm__FcFabricCollectionInfo
{ public:
    qvzvm__ArrayOfServerZvPersonalityRange *wwnRanges 0;
    struct soap *soap;
};
// Type and number are needed together: rangeType says which kind of range is meant and
// selectedRange which one of that kind.
class qvzvm__FcFabricCollectionConfig
{ public:
    enum qvzvm__RangeType rangeType 1;
    int selectedRange 1;
    struct soap *soap;
};
// Config, info and status are required here, unlike in the single fabric, where they are optional.
// The fabric list may be missing.
class qvzvm__FcFabricCollection
{ public:
    qvzvm__FcFabricCollectionConfig *config 1;
    qvzvm__FcFabricCollectionInfo *info 1;
    qvzvm__FcFabricCollectionStatus *status 1;
    qvzvm__ArrayOfFcFabric *fabrics 0;
    struct soap *soap;
};
// The WWNs given out by the domain. The factory WWN is in qvzvm__FcServerPortInfo as defaultWWN,
// so both can be shown side by side.
class qvzvm__FcServerPortStatus
{ public:
    std::string zvDomainNodeWWN 1;
    std::string zvDomainPortWWN 1;
    std::string modulePortId 1;
    struct soap *soap;
};
// Locates a port from both ends: adapterLocation, deviceBay and portNumber on the server side,
// moduleBay and modulePort on the module side.
class qvzvm__FcServerPortInfo
{ public:
    std::string defaultWWN 1;
    std::string model 1;
    enum qvzvm__AdapterLocation adapterLocation 1;
    int deviceBay 1;
    int portNumber 1;
    int moduleBay 1;
    int modulePort 1;
    struct soap *soap;
};
// The optional parts are named portInfo and portStatus here, not info and status as in the module
// port. Generic code over these classes has to allow for that.
class qvzvm__FcServerPort
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__FcServerPortInfo *portInfo 0;
    qvzvm__FcServerPortStatus *portStatus 0;
    struct soap *soap;
};
class qvzvm__ArrayOfFcServerPort
{ public:
    std::vector<qvzvm__FcServerPort*> item 0;
    struct soap *soap;
};
// At most 17 entries are allowed by the mark 0:17, the same limit as for the initiator configs.
// The entries belong to the qvzvd namespace although the list does not.
class qvzvm__ArrayOfFcInitiatorStatus
{ public:
    std::vector<qvzvd__FcInitiatorStatus*> item 0:17;
    struct soap *soap;
};
// Describes where a connection ended up, with the state of the fabric and that of the module port
// given apart. Either can be bad while the other is OK.
class qvzvm__FcZvProfileConnectionStatus
{ public:
    enum qvzvm__AdapterLocation adapterLocation 1;
    int adapterPortNumber 1;
    std::string serverPortId 1;
    int deviceBay 1;
    std::string fabricName 1;
    int bay 1;
    int bSideIoBay 1;
    std::string zvDomainAssignedNodeWWN 1;
    std::string zvDomainAssignedPortWWN 1;
    std::string assignedUplinkPortId 1;
    enum qvzvm__OperationalStatus fabricStatus 1;
    enum qvzvm__OperationalStatus modulePortStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    // Null if no initiator states were sent. That differs from a list without entries, which the 0
    // in its bounds also allows.
    qvzvm__ArrayOfFcInitiatorStatus *initiatorStatus 0;
    struct soap *soap;
};
// Up to 8 boot targets. The qvzvd connection config has the same limit but asks for at least one
// entry, so an empty list is valid only in this form.
class qvzvm__ArrayOfFcBootTargetConfigs
{ public:
    std::vector<qvzvd__FcBootTargetConfig*> item 0:8;
    struct soap *soap;
};
class qvzvm__ArrayOfFcInitiatorConfigs
{ public:
    std::vector<qvzvd__FcInitiatorConfig*> item 0:17;
    struct soap *soap;
};
// Boot settings exist twice: a single bootPortWWN with bootLun, and the list of boot targets. The
// list is optional, so a reader has to be prepared for the single pair alone.
class qvzvm__FcZvProfileConnectionConfig
{ public:
    std::string fcZvProfileConnectionId 1;
    int fcZvProfileConnectionBay 1;
    enum qvzvm__FcSpeedConfig opSpeed 1;
    enum qvzvm__PortPriorityMode mode 1;
    std::string bootPortWWN 1;
    // Text here, an int in the qvzvd connection config. Converting towards qvzvd needs a parse
    // that can fail.
    std::string bootLun 1;
    enum qvzvm__ProfileConnectionGUIDType WWNSource 1;
    // Needed when WWNSource says EXTERNALLY_DEFINED; the list then must hold at least one address.
    // For the other sources it can stay null.
    qvzvd__ArrayOfHwAddress *externallyAssignedWWNs 0;
    qvzvm__ArrayOfFcBootTargetConfigs *bootTargetConfigs 0;
    qvzvm__ArrayOfFcInitiatorConfigs *initiatorConfigs 0;
    // A pointer to an enum, so that no topology can be told from LOOP_ONLY, which is 0.
    enum qvzvd__FcTopology *topology 0;
    int fcZvProfileConnDevBayOffset 1;
    struct soap *soap;
};
// Splits one connection into what was asked for and what came of it. Either half can be missing,
// depending on what the reply includes.
class qvzvm__FcZvProfileConnection
{ public:
    qvzvm__FcZvProfileConnectionStatus *status 0;
    qvzvm__FcZvProfileConnectionConfig *config 0;
    struct soap *soap;
};
// portSetId is a pointer because a network need not name a port set. The server variant below has
// the same member as a required plain string.
class qvzvm__EnetNetworkSummary
{ public:
    std::string *portSetId 0;
    std::string networkId 1;
    std::string networkStatus 1;
    std::string networkName 1;
    struct soap *soap;
};
// Gathers the connections of one network under a repeated element called item, directly in this
// class and without an array class between.
class qvzvm__EnetNetworkServerSummary
{ public:
    std::string portSetId 1;
    std::string networkId 1;
    std::string networkStatus 1;
    std::string networkName 1;
    std::vector<qvzvm__EnetZvProfileConnection*> item 0;
    enum qvzvm__LedStatus PID 1;
    struct soap *soap;
};
// The form in which a port is sent to the domain manager. Unlike qvzvm__EnetModulePortConfig it
// carries the portId, because here the port is picked by its entry and not by a surrounding
// object.
class qvzvm__EnetModulePortConfigIn
{ public:
    enum qvzvm__EnetModulePortTrunkingMode trunkingMode 1;
    // Speed, duplex and enabled have defaults, so a port entry needs no more than its trunking
    // mode and id: a missing speed reads as AUTO and a missing enabled as true.
    enum qvzvm__EnetLinkSpeed speed 0 = qvzvm__EnetLinkSpeed__AUTO;
    enum qvzvm__EnetDuplexMode duplex 0 = qvzvm__EnetDuplexMode__AUTO;
    bool enabled 0 = true;
    std::string portId 1;
    struct soap *soap;
};
// Identity data of the plug-in connector, all as text. The statistics class holds it by an
// optional pointer, since a port may have no such connector.
class qvzvm__EnetModulePortPluggableConnectorInformation
{ public:
    std::string identifier 1;
    std::string ext_identifier 1;
    std::string connector 1;
    std::string vendor_name 1;
    std::string vendor_oui 1;
    std::string vendor_port_number 1;
    std::string vendor_serial_number 1;
    std::string vendor_part_number 1;
    std::string vendor_revision 1;
    struct soap *soap;
};
// Counters come as strings, so convert them with a 64-bit parse before adding up, since the octet
// counters can pass the 32-bit range. The rfc prefix of a name tells which MIB document defines
// the counter.
class qvzvm__EnetModulePortStatistics
{ public:
    qvzvm__EnetModulePortPluggableConnectorInformation *pluggableModule 0;
    std::string reset_time 1;
    std::string rfc1213_IfInOctets 1;
    std::string rfc1213_IfInUcastPkts 1;
    std::string rfc1213_IfInNUcastPkts 1;
    std::string rfc1213_IfInDiscards 1;
    std::string rfc1213_IfInErrors 1;
    std::string rfc1213_IfInUnknownProtos 1;
    std::string rfc1213_IfOutOctets 1;
    std::string rfc1213_IfOutUcastPkts 1;
    std::string rfc1213_IfOutNUcastPkts 1;
    std::string rfc1213_IfOutDiscards 1;
    std::string rfc1213_IfOutErrors 1;
    std::string rfc1213_IfOutQLen 1;
    std::string rfc1213_IpInReceives 1;
    std::string rfc1213_IpInHdrErrors 1;
    std::string rfc1213_IpForwDatagrams 1;
    std::string rfc1213_IpInDiscards 1;
    std::string rfc1493_Dot1dBasePortDelayExceededDiscards 1;
    std::string rfc1493_Dot1dBasePortMtuExceededDiscards 1;
    std::string rfc1493_Dot1dTpPortInFrames 1;
    std::string rfc1493_Dot1dTpPortOutFrames 1;
    std::string rfc1493_Dot1dPortInDiscards 1;
    std::string rfc1757_StatsDropEvents 1;
    std::string rfc1757_StatsMulticastPkts 1;
    std::string rfc1757_StatsBroadcastPkts 1;
    std::string rfc1757_StatsUndersizePkts 1;
    std::string rfc1757_StatsFragments 1;
    std::string rfc1757_StatsPkts64Octets 1;
    std::string rfc1757_StatsPkts65to127Octets 1;
    std::string rfc1757_StatsPkts128to255Octets 1;
    std::string rfc1757_StatsPkts256to511Octets 1;
    std::string rfc1757_StatsPkts512to1023Octets 1;
    std::string rfc1757_StatsPkts1024to1518Octets 1;
    std::string rfc1757_StatsOversizePkts 1;
    std::string rfc1757_StatsJabbers 1;
    std::string rfc1757_StatsOctets 1;
    std::string rfc1757_StatsPkts 1;
    std::string rfc1757_StatsCollisions 1;
    std::string rfc1757_StatsCRCAlignErrors 1;
    std::string rfc1757_StatsTXNoErrors 1;
    std::string rfc1757_StatsRXNoErrors 1;
    std::string rfc2665_Dot3StatsAlignmentErrors 1;
    std::string rfc2665_Dot3StatsFCSErrors 1;
    std::string rfc2665_Dot3StatsSingleCollisionFrames 1;
    std::string rfc2665_Dot3StatsMultipleCollisionFrames 1;
    std::string rfc2665_Dot3StatsSQETTestErrors 1;
    std::string rfc2665_Dot3StatsDeferredTransmissions 1;
    std::string rfc2665_Dot3StatsLateCollisions 1;
    std::string rfc2665_Dot3StatsExcessiveCollisions 1;
    std::string rfc2665_Dot3StatsInternalMacTransmitErrors 1;
    std::string rfc2665_Dot3StatsCarrierSenseErrors 1;
    std::string rfc2665_Dot3StatsFrameTooLongs 1;
    std::string rfc2665_Dot3StatsInternalMacReceiveErrors 1;
    std::string rfc2665_Dot3StatsSymbolErrors 1;
    std::string rfc2665_Dot3ControlInUnknownOpcodes 1;
    std::string rfc2665_Dot3InPauseFrames 1;
    std::string rfc2665_Dot3OutPauseFrames 1;
    // The 64-bit forms of the interface counters. At 10 Gbit/s a 32-bit octet counter wraps after
    // about 3.4 seconds (4294967296 bytes at 1.25 billion a second), so prefer these to the
    // rfc1213 ones for rates.
    std::string rfc2233_IfHCInOctets 1;
    std::string rfc2233_IfHCInUcastPkts 1;
    std::string rfc2233_IfHCInMulticastPkts 1;
    std::string rfc2233_IfHCInBroadcastPkts 1;
    std::string rfc2233_IfHCOutOctets 1;
    std::string rfc2233_IfHCOutUcastPkts 1;
    std::string rfc2233_IfHCOutMulticastPkts 1;
    // This name ends in Pckts where its neighbours end in Pkts. The element name follows the
    // identifier, so it has to stay as it is.
    std::string rfc2233_IfHCOutBroadcastPckts 1;
    // From here the members describe the device at the far end of the cable, not the port itself.
    std::string remote_type 1;
    std::string remote_discovered_time 1;
    std::string remote_chassis_id_type 1;
    std::string remote_chassis_id 1;
    std::string remote_port_id_type 1;
    std::string remote_port_id 1;
    std::string remote_port_desc 1;
    std::string remote_system_name 1;
    std::string remote_system_desc 1;
    std::string remote_system_capabilities 1;
    std::string remote_mgmt_addr_type 1;
    std::string remote_mgmt_addr 1;
    // Typed enums from the qvzvd namespace, unlike the string counters above. The three reasons
    // say for each feature why the overall status is not Ok.
    enum qvzvd__DCBXStatus opDcbxStatus 1;
    enum qvzvd__DCBXReason opDcbxApReason 1;
    enum qvzvd__DCBXReason opDcbxPfcReason 1;
    enum qvzvd__DCBXReason opDcbxPgReason 1;
    enum qvzvd__BooleanStatus opDcbxPendingStatus 1;
    struct soap *soap;
};
// opSpeed is a number here, not one of the enumerators of qvzvm__EnetLinkSpeed, so it can be
// neither compared with nor cast to the configured speed.
class qvzvm__EnetModulePortStatus
{ public:
    int opSpeed 1;
    enum qvzvm__LinkStatus linkStatus 1;
    enum qvzvm__DuplexStatus duplexStatus 1;
    enum qvzvm__BooleanStatus iclStatus 1;
    std::string lagId 1;
    // pluggable tells whether a connector module can be fitted at all; the data of a fitted one is
    // in the statistics part.
    bool pluggable 1;
    enum qvzvm__LedStatus PID 1;
    std::string remoteChassisId 1;
    std::string remotePortId 1;
    std::string remoteIclPortId 1;
    std::string physicalServerPortId 1;
    std::string physicalServerId 1;
    std::string profileId 1;
    std::string profileName 1;
    std::string portSetId 1;
    std::string portSetName 1;
    // Reads together with portSetId: a shared set can carry several networks, so networkId alone
    // does not describe such a port.
    bool portSetShared 1;
    std::string networkId 1;
    std::string networkName 1;
    std::string supportedSpeeds 1;
    std::string connectorType 1;
    int profileConnection 1;
    int physicalServerBay 1;
    std::string physicalServerName 1;
    int physicalServerPort 1;
    enum qvzvm__AdapterLocation serverPortLocation 1;
    std::string macAddress 1;
    enum qvzvm__PortMonitorStatus portMonitorStatus 1;
    // Set for a server port that carries more than one network. When it is null, networkId and
    // networkName say what the port belongs to.
    qvzvd__SharedServerDownlinks *multipleNetworks 0;
    struct soap *soap;
};
// Has no port id, since it hangs below the port it describes. To send such settings, copy them
// into qvzvm__EnetModulePortConfigIn and add the id.
class qvzvm__EnetModulePortConfig
{ public:
    enum qvzvm__EnetLinkSpeed speed 1;
    enum qvzvm__EnetDuplexMode duplex 0 = qvzvm__EnetDuplexMode__AUTO;
    enum qvzvm__EnetModulePortTrunkingMode trunkingMode 1;
    bool enabled 1;
    struct soap *soap;
};
// Holds two port numbers, hwPort and portNumber, and a label. Use portLabel for display and keep
// the numbers apart.
class qvzvm__EnetModulePortInfo
{ public:
    std::string enclosureId 1;
    std::string enclosureName 1;
    int enclosureBay 1;
    std::string portLabel 1;
    int hwPort 1;
    int portNumber 1;
    std::string connectorType 1;
    enum qvzvm__EnetModulePortPhysLayer physicalLayer 1;
    std::string rackName 1;
    qvzvd__PhysicalPortMapping *physicalPortMapping 0;
    struct soap *soap;
};
// The network the port is connected to and the MAC the domain gave it. The factory MAC is in the
// info part as defaultMAC.
class qvzvm__EnetServerPortStatus
{ public:
    std::string enetZvProfileConnectionId 1;
    std::string networkId 1;
    std::string networkName 1;
    std::string zvDomainAssignedMAC 1;
    enum qvzvm__PxeBootSetting pxeSetting 1;
    qvzvd__SharedServerDownlinks *multipleNetworks 0;
    struct soap *soap;
};
class qvzvm__EnetServerPortInfo
{ public:
    int portNumber 1;
    std::string defaultMAC 1;
    std::string modulePortId 1;
    std::string model 1;
    enum qvzvm__AdapterLocation adapterLocation 1;
    int deviceBay 1;
    int moduleBay 1;
    int modulePort 1;
    qvzvd__PhysicalPortMapping *physicalPortMapping 0;
    struct soap *soap;
};
// subPorts is a list of the same class, so a port can be divided into further ports. Code that
// counts or searches ports has to descend into it, and must accept null at the lowest level.
class qvzvm__EnetServerPort
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__EnetServerPortInfo *portInfo 0;
    qvzvm__EnetServerPortStatus *portStatus 0;
    qvzvm__ArrayOfEnetServerPort *subPorts 0;
    struct soap *soap;
};
// Three MACs appear: the factory one, the one assigned by the domain and the one in use now.
// Comparing currentMAC with the other two shows which of them is active.
class qvzvm__EnetZvProfileConnectionInfo
{ public:
    enum qvzvm__AdapterLocation adapterLocation 1;
    std::string enetName 1;
    enum qvzvm__OperationalStatus enetStatus 1;
    enum qvzvm__OperationalStatus portStatus 1;
    std::string defaultMAC 1;
    std::string zvDomainAssignedMAC 1;
    std::string currentMAC 1;
    qvzvd__SharedServerDownlinks *multipleNetworks 0;
    // Defaults to 0 when it is missing, so 0 can mean that no speed was sent. deviceBay below has
    // the same default.
    int allocatedPortSpeed 0 = 0;
    qvzvd__PhysicalPortMapping *physicalPortMapping 0;
    int deviceBay 0 = 0;
    struct soap *soap;
};
// The writable half of an Ethernet connection. MACSource decides whether externallyAssignedMACs is
// needed, and that list must have at least one address when it is sent.
class qvzvm__EnetZvProfileConnectionConfig
{ public:
    std::string enetZvProfileConnectionId 1;
    enum qvzvm__PxeBootSetting pxeSetting 1;
    int portNum 1;
    enum qvzvm__ProfileConnectionGUIDType MACSource 1;
    qvzvd__ArrayOfHwAddress *externallyAssignedMACs 0;
    qvzvd__SharedServerDownlinks *multipleNetworks 0;
    // A missing element reads as PREFERRED. Minimum and maximum both default to 1000, so without
    // these elements the two limits coincide; send both when choosing CUSTOM.
    enum qvzvd__ProfileConnectionSpeedType profileConnectionSpeedType 0 = qvzvd__ProfileConnectionSpeedType__PREFERRED;
    int minimumPortSpeed 0 = 1000;
    int maximumPortSpeed 0 = 1000;
    struct soap *soap;
};
// The optional parts come as info and config without a status part. The operational states are the
// two members above them.
class qvzvm__EnetZvProfileConnection
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__EnetZvProfileConnectionInfo *info 0;
    qvzvm__EnetZvProfileConnectionConfig *config 0;
    struct soap *soap;
};
// Mixes the role of the manager with its checkpoint state. changesSinceLastCheckpoint tells how
// much is not yet saved, and the two checkpoint file flags which stored copies exist.
class qvzvm__ZvDomainStatus
{ public:
    enum qvzvm__CheckpointRedundancyState configurationCheckpointState 1;
    enum qvzvm__ZvDomainControlMode controlMode 1;
    std::string masterHTTPLink 1;
    bool staticIpAddressEnabled 1;
    std::string staticIpAddress 1;
    std::string staticIpMask 1;
    std::string staticIpRoute 1;
    int changesSinceLastCheckpoint 1;
    int currentZvManagerRssSize 1;
    bool activeCheckpointFileAvailable 1;
    bool staleCheckpointFileAvailable 1;
    std::string staleCheckpointFilePrimaryEnclosureSN 1;
    std::string activeCheckpointFilePrimaryEnclosureSN 1;
    std::string bayOneModuleUrlToMgmt 1;
    std::string primaryModuleUrlToMgmt 1;
    // Tells whether destroyDomain would be accepted at this time, so read a fresh status before
    // offering it.
    bool destroyDomainAllowed 1;
    bool vsnRangesLocked 1;
    // Absent in a reply this reads as false, so a manager that does not send it looks like one
    // without double-dense bays.
    bool doubleDenseBaysEnabled 0 = false;
    struct soap *soap;
};
// What updateZvDomain sends. The name and autoStartWizard are required, so changing one setting
// means sending the current value of the other as well.
class qvzvm__ZvDomainConfig
{ public:
    std::string name 1;
    bool autoStartWizard 1;
    // A pointer to bool gives three answers: null for not sent, otherwise the value.
    // stackingLinkStatusEscalation below has no such third state; missing, it reads as true.
    bool *hideSingleDenseBays 0;
    bool stackingLinkStatusEscalation 0 = true;
    struct soap *soap;
};
// Versions default to 1 and 0, so a manager that sends neither passes for interface version 1.0.
// Compare the major number before the minor one.
class qvzvm__ZvDomainInfo
{ public:
    int wsdlVersion 0 = 1;
    int wsdlSubVersion 0 = 0;
    bool vNICCapable 1;
    bool demoMode 1;
    bool execEnvFactoryResetMode 1;
    bool execEnvMaintenanceMode 1;
    int modulesInMaintenanceMode 1;
    // Capabilities and modes of the running manager, all plain bools. iSCSICapable is optional and
    // reads as false when it was not sent.
    bool execEnvX86Mode 1;
    bool multiEnclosureCapable 1;
    bool iSCSICapable 0 = false;
    qvzvm__ArrayOfServerZvPersonalityRange *vsnRanges 0;
    struct soap *soap;
};
// cpuType can be null while cpuSpeed is required, so a blade without a known CPU still has a speed
// element.
class qvzvm__ServerBladeInfo
{ public:
    std::string *cpuType 0;
    int cpuSpeed 1;
    struct soap *soap;
};
// Each array class in this part wraps a vector under the element name item. The wrapper allows a
// reply to hold a null pointer for no list at all, apart from an empty list.
class qvzvm__ArrayOfFwUpdateStatus
{ public:
    std::vector<qvzvm__FwUpdateStatus*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfFwImageInfo
{ public:
    std::vector<qvzvm__FwImageInfo*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfServerBay
{ public:
    std::vector<qvzvm__ServerBay*> item 0;
    struct soap *soap;
};
// Entries name their port by portId, so their order carries no meaning that could be read from
// this class.
class qvzvm__ArrayOfEnetModulePortConfigIn
{ public:
    std::vector<qvzvm__EnetModulePortConfigIn*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetModulePortConfig
{ public:
    std::vector<qvzvm__EnetModulePortConfig*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfServerBladeInfo
{ public:
    std::vector<qvzvm__ServerBladeInfo*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetServerPort
{ public:
    std::vector<qvzvm__EnetServerPort*> item 0;
    struct soap *soap;
};
// UID is an int here but a qvzvm__LedStatus in the status class. Translate explicitly when one is
// to be set from the other.
class qvzvm__PhysicalServerConfig
{ public:
    int UID 1;
    struct soap *soap;
};
// Power state and communication state are independent: a server can be on while commStatus reports
// a failure, in which case the power state may be old.
class qvzvm__PhysicalServerStatus
{ public:
    enum qvzvm__Power powerState 1;
    enum qvzvm__LedStatus UID 1;
    enum qvzvm__BwStatus bwStatus 1;
    enum qvzvm__CommStatus commStatus 1;
    struct soap *soap;
};
// Small figures such as bays, width and CPU count are xsd__byte, hence chars in memory. bayNumber
// and bladeNumber are separate members.
class qvzvm__PhysicalServerInfo
{ public:
    int version 1;
    xsd__byte bladeNumber 1;
    xsd__byte bayNumber 1;
    std::string bayName 1;
    xsd__byte width 1;
    xsd__byte height 1;
    std::string productName 1;
    std::string partNumber 1;
    std::string serialNumber 1;
    std::string serverName 1;
    std::string osName 1;
    std::string assetTag 1;
    std::string romVersion 1;
    xsd__byte numberOfCpus 1;
    int memory 1;
    bool supportsProfiles 1;
    // Says whether the server must be off before a profile is changed, so check it together with
    // powerState in the status part before assigning one.
    bool requiresPwrOff 1;
    bool isMultiBladeServer 1;
    bool isMonarch 1;
    xsd__byte numBlades 1;
    // For a server built from several blades this is the bay of the leading one. bayNums and
    // bayRange hold the whole extent as text.
    xsd__byte monarchBayNum 1;
    std::string bayNums 1;
    std::string bayRange 1;
    struct soap *soap;
};
// A second SNMP class, with all its strings optional by pointer. A null string was not sent, so
// test each before copying it.
class qvzvm__SNMPInfo
{ public:
    std::string *sysName 0;
    std::string *syslocation 0;
    std::string *syscontact 0;
    std::string *rocommunity 0;
    std::string *rwcommunity 0;
    int num_traps 1;
    qvzvm__ArrayOfTrapInfo *traps 1;
    struct soap *soap;
};
// Two collected states, one over the module bays and one over the server bays, so the enclosure
// can be fine on one side and failed on the other.
class qvzvm__EnclosureStatus
{ public:
    enum qvzvm__OperationalStatus ModuleBayStatus 1;
    enum qvzvm__OperationalStatus ServerBayStatus 1;
    bool primary 1;
    enum qvzvm__ImportStatus importStatus 1;
    enum qvzvm__BwStatus bwStatus 1;
    enum qvzvm__CommStatus commStatus 1;
    bool doubleDenseDeviceBaysInUse 1;
    bool singleDenseDeviceBaysInUse 1;
    bool supportsDoubleDenseDeviceBays 1;
    // Ask this together with inUseById before removing an enclosure: an enclosure in use names
    // what holds it.
    bool removable 1;
    std::string inUseById 1;
    struct soap *soap;
};
// The strings are stored by value, so no entry can be null, unlike in the lists of objects.
class qvzvm__ipv6AddressArray
{ public:
    std::vector<std::string> ipv6Address 0;
    struct soap *soap;
};
// Most figures are ints, but the numbers of bays and trays and the restart cause are 8-bit values.
class qvzvm__EnclosureInfo
{ public:
    int version 1;
    int emHwVersion 1;
    xsd__byte bladeBays 1;
    xsd__byte interconnectTrays 1;
    std::string productName 1;
    std::string productPartNumber 1;
    std::string productSerialNumber 1;
    std::string productAssetTag 1;
    std::string productManufacturer 1;
    std::string timeZone 1;
    std::string chassisSparePartNumber 1;
    int emSwVersion 1;
    xsd__byte restartCause 1;
    int enclosureVersion 1;
    std::string enclosureName 1;
    std::string rackName 1;
    enum qvzvm__EnclosureChassisType chassisType 1;
    // ipBw1 and ipBw2 are both required, so having a second address element does not prove that a
    // second unit exists.
    std::string ipBw1 1;
    std::string ipBw2 1;
    struct soap *soap;
};
// The locked flags say which settings of the config class may no longer be changed. The range lock
// goes with rangeType, the other three with the VLAN options.
class qvzvm__EnetNetworkCollectionStatus
{ public:
    bool sharedPortSetsCreated 1;
    bool rangesLocked 1;
    int unassignedConnections 1;
    bool vlanMappingControlLocked 0 = false;
    // Defaults to true while vlanMappingControlLocked above defaults to false. If a manager sends
    // neither, tunneling is taken as locked and mapping as free.
    bool vlanTunnelingControlLocked 0 = true;
    bool forceVidMappingControlLocked 0 = true;
    bool privateNetworkSupported 0 = true;
    struct soap *soap;
};
class qvzvm__EnetNetworkCollectionInfo
{ public:
    qvzvm__ArrayOfServerZvPersonalityRange *macRanges 0;
    struct soap *soap;
};
// Domain-wide network settings. Four members are required and the others have defaults, but
// updateEnetNetworkCollection replaces what it is given, so start from the values read and not
// from a fresh object.
class qvzvm__EnetNetworkCollectionConfig
{ public:
    enum qvzvm__RangeType rangeType 1;
    int selectedRange 1;
    bool vNICenabled 1;
    bool useVlanTagging 1;
    bool fastMacCacheFailoverEnabled 0 = true;
    // The refresh interval and igmpIdleTimeout both read as 5 when missing. Each goes with the
    // switch above it, and the first switch defaults to on, the second to off.
    int macCacheRefreshInterval 0 = 5;
    bool igmpSnoopingEnabled 0 = false;
    int igmpIdleTimeout 0 = 5;
    // Defaults to true here and to false in qvzvd__EnetCommonConfig. Moving a missing setting from
    // one namespace to the other therefore changes its value unless it is written out.
    bool allowVlanMapping 0 = true;
    bool forceSusLinkage 0 = false;
    enum qvzvd__PreferredPortSpeedType preferredSharedDLPortSpeedType 0 = qvzvd__PreferredPortSpeedType__AUTO;
    // Speeds are plain numbers, with 100 preferred and 10000 as limit by default. They go with the
    // type members before them: AUTO and UNRESTRICTED leave them without effect by name.
    int preferredSharedDLPortSpeed 0 = 100;
    enum qvzvd__MaxPortSpeedType maxSharedDLPortSpeedType 0 = qvzvd__MaxPortSpeedType__UNRESTRICTED;
    int maxSharedDLPortSpeed 0 = 10000;
    enum qvzvd__DomainPortAssignmentAlgorithm portAssignmentAlgorithm 0 = qvzvd__DomainPortAssignmentAlgorithm__ROUND_ROBIN;
    struct soap *soap;
};
// The downlink ports are one string of ids. portSetShareable tells whether the set serves this
// network alone.
class qvzvm__EnetNetworkStatus
{ public:
    enum qvzvm__LedStatus UID 1;
    std::string enetModuleDownlinkPortIds 1;
    std::string portSetName 1;
    bool portSetShareable 1;
    std::string usedByProfileId 1;
    std::string usedByProfilename 1;
    struct soap *soap;
};
// internalVLANId is the number used inside the domain. The one seen on the uplink is uplinkVLANId
// in the config class, and the two need not agree.
class qvzvm__EnetNetworkInfo
{ public:
    int internalVLANId 1;
    std::string serverPortIds 1;
    std::string uplinkPortIds 1;
    enum qvzvm__EnetModuleUplinkPortSetMode portSetMode 1;
    struct soap *soap;
};
// Used both for a network of its own and for one on a shared set. In the shared case portSetId
// names the set and uplinkVLANId tells the networks on it apart.
class qvzvm__EnetNetworkConfig
{ public:
    std::string portSetId 1;
    std::string name 1;
    bool stateEnabled 1;
    // The spelling propogate gives the element its name, so it has to stay. Missing, it reads as
    // false.
    bool propogateLinkStateToServerPorts 0 = false;
    // At most one network of an uplink set can be the native one; the error list has a separate
    // value for a set with several.
    bool nativeNetwork 0 = false;
    int uplinkVLANId 1;
    bool privateNetwork 0 = false;
    bool enableVlanTunneling 0 = false;
    // Repeats the four speed members of the collection config with the same defaults, AUTO with
    // 100 and UNRESTRICTED with 10000, this time for one network.
    enum qvzvd__PreferredPortSpeedType preferredPortSpeedType 0 = qvzvd__PreferredPortSpeedType__AUTO;
    int preferredPortSpeed 0 = 100;
    enum qvzvd__MaxPortSpeedType maxPortSpeedType 0 = qvzvd__MaxPortSpeedType__UNRESTRICTED;
    int maxPortSpeed 0 = 10000;
    struct soap *soap;
};
// Has one part more than the FC port: stats, the large counter class. It is worth requesting only
// when counters are needed, and it is null otherwise.
class qvzvm__EnetModulePort
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__EnetModulePortInfo *info 0;
    qvzvm__EnetModulePortStatus *status 0;
    qvzvm__EnetModulePortConfig *config 0;
    qvzvm__EnetModulePortStatistics *stats 0;
    // A list of the same class, for a port divided into logical ones. Walk it recursively and stop
    // at null or at an empty list.
    qvzvm__ArrayOfEnetModulePort *subPorts 0;
    struct soap *soap;
};
// Both strings are optional here and the address is called ipaddr. qvzvm__trapInfo has them
// required and spells ipAddress, so the element names do not match.
class qvzvm__TrapInfo
{ public:
    std::string *ipaddr 0;
    std::string *community 0;
    struct soap *soap;
};
// Shared by three places: the MAC ranges, the WWN ranges and the serial number ranges of the
// domain. What the from and to texts mean depends on the holder.
class qvzvm__ArrayOfServerZvPersonalityRange
{ public:
    std::vector<qvzvm__ServerZvPersonalityRange*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfTrapInfo
{ public:
    std::vector<qvzvm__TrapInfo*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfFcZvProfileConnection
{ public:
    std::vector<qvzvm__FcZvProfileConnection*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetZvProfileConnection
{ public:
    std::vector<qvzvm__EnetZvProfileConnection*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetModulePort
{ public:
    std::vector<qvzvm__EnetModulePort*> item 0;
    struct soap *soap;
};
// A link has two equal ends, each a complete port object. Which is end1 carries no meaning that
// this class defines, so compare links in both orders.
class qvzvm__EnetInterConnectLink
{ public:
    qvzvm__EnetModulePort *end1 1;
    qvzvm__EnetModulePort *end2 1;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetInterConnectLink
{ public:
    std::vector<qvzvm__EnetInterConnectLink*> item 0;
    struct soap *soap;
};
// The set's networks are not listed; hasAssociatedNetworks only says that there are some. To see
// them, read the networks and compare their portSetId.
class qvzvm__EnetModuleUplinkPortSetStatus
{ public:
    std::string uplinkPortIds 1;
    bool hasAssociatedNetworks 1;
    enum qvzvm__LedStatus PID 1;
    std::string nativeNetworkId 0 = "";
    struct soap *soap;
};
// Has no elements, yet the type is needed because the port set refers to it. A present but empty
// info element gives a non-null pointer to an object without data.
class qvzvm__EnetModuleUplinkPortSetInfo
{ public:
    struct soap *soap;
};
// The mode set here decides which trunking modes its ports may have: with FAILOVER a port is
// primary or secondary, with AUTO it has no role.
class qvzvm__EnetModuleUplinkPortSetConfig
{ public:
    std::string name 1;
    enum qvzvm__EnetModuleUplinkPortSetMode mode 1;
    bool shareable 1;
    struct soap *soap;
};
// Has both a module state and an enclosure-side state, status and bwStatus, with the same order of
// values but different types.
class qvzvm__UnknownModuleStatus
{ public:
    enum qvzvm__IoModuleStatus status 1;
    enum qvzvm__BwStatus bwStatus 1;
    enum qvzvm__CommStatus commStatus 1;
    enum qvzvm__LedStatus UID 1;
    enum qvzvm__Power powerState 1;
    std::string urlToMgmt 1;
    struct soap *soap;
};
// The members equal those of the FC module info, one for one. Even for an unrecognised module the
// place, part number and serial number are required.
class qvzvm__UnknownModuleInfo
{ public:
    enum qvzvm__IOBayType ioBayType 1;
    std::string fwRev 1;
    int bay 1;
    std::string enclosureId 1;
    std::string enclosureName 1;
    std::string rackName 1;
    std::string partNumber 1;
    std::string productName 1;
    std::string serialNumber 1;
    std::string manufacturer 1;
    std::string sparePartNumber 1;
    struct soap *soap;
};
// platformRole tells whether this module runs the domain manager and in what mode. The other
// module classes have no such member.
class qvzvm__EnetZvModuleG1Status
{ public:
    enum qvzvm__IoModuleStatus status 1;
    enum qvzvm__BwStatus bwStatus 1;
    enum qvzvm__CommStatus commStatus 1;
    enum qvzvm__LedStatus UID 1;
    enum qvzvm__Power powerState 1;
    enum qvzvm__ZvDomainControlMode platformRole 1;
    std::string urlToMgmt 1;
    struct soap *soap;
};
// Begins like the other module info classes and adds the switch settings, two mode flags and the
// module's MAC.
class qvzvm__EnetZvModuleG1Info
{ public:
    enum qvzvm__IOBayType ioBayType 1;
    std::string fwRev 1;
    int bay 1;
    std::string enclosureId 1;
    std::string enclosureName 1;
    std::string rackName 1;
    std::string partNumber 1;
    std::string productName 1;
    std::string serialNumber 1;
    std::string manufacturer 1;
    std::string sparePartNumber 1;
    bool factoryResetMode 1;
    bool maintenanceMode 1;
    // Raw switch positions as one number. This class does not define the bits, so pass the value
    // on without testing single ones.
    int dipSwitchSettings 1;
    std::string moduleMac 1;
    struct soap *soap;
};
// Its config part is called portSetConfig, not config as in the other objects, and the element
// name follows.
class qvzvm__EnetModuleUplinkPortSet
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    std::string newId 1;
    qvzvm__EnetModuleUplinkPortSetConfig *portSetConfig 0;
    qvzvm__EnetModuleUplinkPortSetInfo *info 0;
    qvzvm__EnetModuleUplinkPortSetStatus *status 0;
    struct soap *soap;
};
// An object without config part or port lists: the manager reports such a module but offers no
// settings for it.
class qvzvm__UnknownModule
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__UnknownModuleInfo *info 0;
    qvzvm__UnknownModuleStatus *status 0;
    struct soap *soap;
};
// Parallel to the FC module: two port lists, one for servers and one for uplinks, and a flag for
// removal. Both lists are optional, so a module can come without ports.
class qvzvm__EnetZvModuleG1
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__EnetZvModuleG1Info *info 0;
    qvzvm__EnetZvModuleG1Status *status 0;
    qvzvm__ArrayOfEnetModulePort *enetServerPorts 0;
    qvzvm__ArrayOfEnetModulePort *enetUplinkPorts 0;
    bool isRemovable 1;
    struct soap *soap;
};
// Config, info and status are separate and optional. portSetId in the config leads to the uplink
// set, and the status gives the name of that set.
class qvzvm__EnetNetwork
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    std::string newId 1;
    qvzvm__EnetNetworkConfig *config 0;
    qvzvm__EnetNetworkInfo *info 0;
    qvzvm__EnetNetworkStatus *status 0;
    struct soap *soap;
};
// Port sets and networks are two parallel lists, both optional. A network finds its set through
// portSetId, so there is no nesting to follow.
class qvzvm__EnetNetworkCollection
{ public:
    qvzvm__ArrayOfEnetModuleUplinkPortSet *uplinkPortSets 0;
    qvzvm__ArrayOfEnetNetwork *networks 0;
    qvzvm__EnetNetworkCollectionConfig *config 1;
    qvzvm__EnetNetworkCollectionInfo *info 1;
    qvzvm__EnetNetworkCollectionStatus *status 1;
    struct soap *soap;
};
// Both port lists are optional. A server without FC ports may come with null or with an empty
// list, so handle the two alike.
class qvzvm__PhysicalServer
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__PhysicalServerInfo *info 0;
    qvzvm__PhysicalServerStatus *status 0;
    qvzvm__PhysicalServerConfig *config 0;
    qvzvm__ArrayOfEnetServerPort *enetPorts 0;
    qvzvm__ArrayOfFcServerPort *fcPorts 0;
    struct soap *soap;
};
// Where the profile sits at present. The bay asked for is serverBayID in the config class, and the
// two can differ while a change is under way.
class qvzvm__ServerZvProfileStatus
{ public:
    std::string serverId 1;
    std::string currentBayId 1;
    std::string currentEnclosureName 1;
    std::string currentEnclosureId 1;
    std::string physicalServerModel 1;
    int bay 1;
    bool fcBootEnabled 1;
    bool EFIStateBlockPresent 0 = false;
    struct soap *soap;
};
// Like the info class of the port set this one is empty. Its presence shows that the part was
// sent, and there is nothing to read in it.
class qvzvm__ServerZvProfileInfo
{ public:
    struct soap *soap;
};
// Both connection lists are marked as required, so a profile without FC connections sends an
// fcConnections element without entries rather than leaving it out.
class qvzvm__ServerZvProfileConfig
{ public:
    enum qvzvm__ServerBladeType serverType 1;
    std::string serverBayID 1;
    std::string name 1;
    qvzvm__ArrayOfEnetZvProfileConnection *enetConnections 1;
    qvzvm__ArrayOfFcZvProfileConnection *fcConnections 1;
    bool dropEFIStateInfo 0 = false;
    // Governs virtualSerialNumber and virtualUUID. The name speaks of hardware addresses, but the
    // type is the one also used for MACs and WWNs.
    enum qvzvm__ProfileConnectionGUIDType vIdHardwareAddressAssignmentType 1;
    std::string virtualSerialNumber 1;
    std::string virtualUUID 1;
    // A missing element reads as ZV_DOMAIN, so the profile follows the algorithm chosen for the
    // whole domain.
    enum qvzvd__ProfilePortAssignmentAlgorithm portAssignmentAlgorithm 0 = qvzvd__ProfilePortAssignmentAlgorithm__ZV_DOMAIN;
    struct soap *soap;
};
// createServerZvProfile and updateServerZvProfile take the config part alone. The surrounding
// object with its states is what the show operations return.
class qvzvm__ServerZvProfile
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    std::string newId 1;
    qvzvm__ServerZvProfileConfig *config 0;
    qvzvm__ServerZvProfileInfo *info 0;
    qvzvm__ServerZvProfileStatus *status 0;
    struct soap *soap;
};
// Five lists hang below an enclosure, and all five are required, while info and status are
// optional. Bays and servers are separate lists, so an empty bay still has its entry.
class qvzvm__Enclosure
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__EnclosureInfo *info 0;
    qvzvm__EnclosureStatus *status 0;
    qvzvm__ArrayOfEnetZvModuleG1 *enetModules 1;
    qvzvm__ArrayOfFcZvModuleG1 *fcModules 1;
    qvzvm__ArrayOfUnknownModule *unknownModules 1;
    qvzvm__ArrayOfPhysicalServer *physicalServers 1;
    qvzvm__ArrayOfServerBay *serverBays 1;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetModuleUplinkPortSet
{ public:
    std::vector<qvzvm__EnetModuleUplinkPortSet*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetNetwork
{ public:
    std::vector<qvzvm__EnetNetwork*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetZvModuleG1
{ public:
    std::vector<qvzvm__EnetZvModuleG1*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfUnknownModule
{ public:
    std::vector<qvzvm__UnknownModule*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfPhysicalServer
{ public:
    std::vector<qvzvm__PhysicalServer*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfServerZvProfile
{ public:
    std::vector<qvzvm__ServerZvProfile*> item 0;
    struct soap *soap;
};
class qvzvm__ArrayOfEnclosure
{ public:
    std::vector<qvzvm__Enclosure*> item 0;
    struct soap *soap;
};
class qvzvm__userInfoArray
{ public:
    std::vector<qvzvm__userInfo*> userInfo 0;
    struct soap *soap;
};
class qvzvm__userSessionArray
{ public:
    std::vector<qvzvm__userSession*> userSession 0;
    struct soap *soap;
};
// Holds enclosures and nothing else; modules, servers and bays are reached through them. A null
// pointer means that no physical branch was sent.
class qvzvm__PhysicalResourceCollection
{ public:
    qvzvm__ArrayOfEnclosure *enclosures 0;
    struct soap *soap;
};
// The counterpart to the physical branch: profiles, Ethernet networks and FC fabrics. The three
// are independent and can be missing one by one.
class qvzvm__LogicalResourceCollection
{ public:
    qvzvm__ArrayOfServerZvProfile *serverZvProfiles 0;
    qvzvm__EnetNetworkCollection *enetCollection 0;
    qvzvm__FcFabricCollection *fcCollection 0;
    struct soap *soap;
};
// Root of the object tree returned by showZvDomain. From here the logical branch leads to
// profiles, networks and fabrics, the physical one through enclosures to modules and ports. How
// far a reply goes depends on toDepth.
class qvzvm__ZvDomain
{ public:
    std::string id 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    enum qvzvm__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    qvzvm__ZvDomainInfo *info 0;
    qvzvm__ZvDomainStatus *status 0;
    qvzvm__ZvDomainConfig *config 0;
    qvzvm__LogicalResourceCollection *logicalResourceCollection 0;
    // The spelling physcial is the element name derived from this member. It has to be used as it
    // stands, also by code that reads the member.
    qvzvm__PhysicalResourceCollection *physcialResourceCollection 0;
    struct soap *soap;
};
// One watched port with its direction. portId is required, so an entry with direction NONE still
// names a port.
class qvzvm__EnetMirrorDownlinkConfig
{ public:
    enum qvzvm__EnetMirrorDownlinkDirection trafficDirection 1;
    std::string portId 1;
    struct soap *soap;
};
class qvzvm__ArrayOfEnetMirrorDownlinkConfig
{ public:
    std::vector<qvzvm__EnetMirrorDownlinkConfig*> item 0;
    struct soap *soap;
};
// Watched downlinks and the uplink that receives the copy. Both are optional, which lets a request
// that switches the mirror off leave them out.
class qvzvm__EnetPortMirrorConfig
{ public:
    bool stateEnabled 1;
    qvzvm__EnetModulePortConfigIn *uplinkPort 0;
    qvzvm__ArrayOfEnetMirrorDownlinkConfig *downlinkPorts 0;
    struct soap *soap;
};
// Describes the staged package as a whole. The reply of queryStagedFirmware has the same four
// members written out instead of using this class.
class qvzvm__stagedFirmwareInfo
{ public:
    std::string packageName 1;
    std::string description 1;
    std::string versionID 1;
    std::string buildID 1;
    struct soap *soap;
};
class qvzvm__fwModeInfo
{ public:
    std::string fwMode 1;
    struct soap *soap;
};
class qvzvm__featureInfo
{ public:
    std::string name 1;
    std::string displayName 1;
    std::string firmwareRev 1;
    std::string description 1;
    bool enabled 1;
    struct soap *soap;
};
// Pairs an XML document with an id, so that the answers of a batch can be matched to what was
// sent. The XML is a string inside XML, and gSOAP escapes it when writing.
class qvzvm__SetXmlConfigBlob
{ public:
    std::string id 1;
    std::string stringXml 1;
    struct soap *soap;
};
// At least one blob is required. The answer array has a list of its own, so match entries by id
// and not by position.
class qvzvm__ArrayOfSetXmlConfigBlob
{ public:
    std::vector<qvzvm__SetXmlConfigBlob*> blob 1;
    struct soap *soap;
};
class qvzvm__SetXmlConfigBlobResponse
{ public:
    std::string id 1;
    int errorCode 1;
    // A pointer although marked as required, so test it before use. errorCode is a plain int, and
    // its values are not defined in this interface.
    std::string *errorText 1;
    struct soap *soap;
};
// Check overallStatus first, then the entries: the overall value tells that something failed, and
// the entry with its id tells what.
class qvzvm__ArrayOfSetXmlConfigBlobResponse
{ public:
    enum qvzvm__ConfigResponseErrorCodes overallStatus 1;
    std::vector<qvzvm__SetXmlConfigBlobResponse*> cfgBlobResponse 1;
    struct soap *soap;
};
class qvzvm__GetXmlConfigBlob
{ public:
    std::string id 1;
    struct soap *soap;
};
class qvzvm__ArrayOfGetXmlConfigBlob
{ public:
    std::vector<qvzvm__GetXmlConfigBlob*> blob 1;
    struct soap *soap;
};
// The same as the answer to a set blob plus configString, the document asked for. Read it only
// when errorCode reports success for the entry.
class qvzvm__GetXmlConfigBlobResponse
{ public:
    std::string id 1;
    std::string configString 1;
    int errorCode 1;
    std::string *errorText 1;
    struct soap *soap;
};
class qvzvm__ArrayOfGetXmlConfigBlobResponse
{ public:
    enum qvzvm__ConfigResponseErrorCodes overallStatus 1;
    std::vector<qvzvm__GetXmlConfigBlobResponse*> cfgBlobResponse 1;
    struct soap *soap;
};
// Takes no user name, so the question is about the user of the session that sends it.
class _qvzvm__isLDAPUser
{ public:
    struct soap *soap;
};
class _qvzvm__isLDAPUserResponse
{ public:
    bool isLDAPUser 1;
    struct soap *soap;
};
class _qvzvm__isRADIUSUser
{ public:
    struct soap *soap;
};
class _qvzvm__isRADIUSUserResponse
{ public:
    bool isRADIUSUser 1;
    struct soap *soap;
};
class _qvzvm__isTACACSUser
{ public:
    struct soap *soap;
};
class _qvzvm__isTACACSUserResponse
{ public:
    bool isTACACSUser 1;
    struct soap *soap;
};
// The settings travel with the request, so they can be tried before they are stored. username and
// password are those of an account used for the try.
class _qvzvm__testRADIUSConfig
{ public:
    qvzvd__RADIUSConfig *RADIUSConfig 1;
    std::string username 1;
    std::string password 1;
    struct soap *soap;
};
// testResult is text and not a code. The permissions use the qvzvd class, whereas the LDAP test
// answers with the qvzvm one.
class _qvzvm__testRADIUSConfigResponse
{ public:
    std::string testResult 1;
    qvzvd__userPermissions *permissions 1;
    struct soap *soap;
};
// Parallel to the RADIUS test; what differs is the type of the settings. The two classes are
// separate because their elements have different names.
class _qvzvm__testTACACSConfig
{ public:
    qvzvd__TACACSConfig *TACACSConfig 1;
    std::string username 1;
    std::string password 1;
    struct soap *soap;
};
class _qvzvm__testTACACSConfigResponse
{ public:
    std::string testResult 1;
    qvzvd__userPermissions *permissions 1;
    struct soap *soap;
};
// The login data is for the enclosure named by enclosureID. The spelling passWord and the capital
// ID differ from other requests and are part of the element names.
class _qvzvm__recoverEnclosureCredentials
{ public:
    std::string ipAddress 1;
    std::string userName 1;
    std::string passWord 1;
    std::string enclosureID 1;
    struct soap *soap;
};
class _qvzvm__recoverStaleConfiguration
{ public:
    std::string enclosureId 1;
    struct soap *soap;
};
class _qvzvm__resetHtmlServer
{ public:
    struct soap *soap;
};
// An empty request: the staged package is a single one for the domain, so nothing has to be named.
class _qvzvm__queryStagedFirmware
{ public:
    struct soap *soap;
};
class _qvzvm__queryStagedFirmwareReleaseNotes
{ public:
    struct soap *soap;
};
class _qvzvm__queryStagedFirmwareImages
{ public:
    struct soap *soap;
};
// Unlike the request for the package's notes this one needs imageType, which comes from the list
// that queryStagedFirmwareImages returns.
class _qvzvm__queryStagedFirmwareImageReleaseNotes
{ public:
    std::string imageType 1;
    struct soap *soap;
};
// Works on one module. For Ethernet modules deploying and activating are separate requests;
// deployAndActivateFirmware is the one that covers both steps.
class _qvzvm__deployZvEthernetModuleFirmware
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
class _qvzvm__queryZvEthernetModuleFirmwareUpdateStatuses
{ public:
    struct soap *soap;
};
class _qvzvm__queryZvEthernetModuleFirmwareUpdateStatus
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
// The FC side has a deploy request but no separate activate request in this interface.
class _qvzvm__deployZvFcModuleFirmware
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
class _qvzvm__queryZvFcModuleFirmwareUpdateStatuses
{ public:
    struct soap *soap;
};
// The plural form of this request asks about all FC modules, this one about the module named. The
// answers differ accordingly: one status here, an array there.
class _qvzvm__queryZvFcModuleFirmwareUpdateStatus
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
// Belongs after deployZvEthernetModuleFirmware for the same module, since it has no way to name an
// image itself.
class _qvzvm__activateZvEthernetModuleFirmware
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
class _qvzvm__showEnetZvModuleDump
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
class _qvzvm__recoverEnclosureCredentialsResponse
{ public:
    struct soap *soap;
};
// Returns an id, while the reply to recovering credentials has no content. A caller of the latter
// has the call's result code alone to go by.
class _qvzvm__recoverStaleConfigurationResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__resetHtmlServerResponse
{ public:
    struct soap *soap;
};
class _qvzvm__queryStagedFirmwareResponse
{ public:
    std::string packageName 1;
    std::string description 1;
    std::string versionID 1;
    std::string buildID 1;
    struct soap *soap;
};
class _qvzvm__queryStagedFirmwareReleaseNotesResponse
{ public:
    std::string notes 1;
    struct soap *soap;
};
// The element is called info but holds the list of images. Each image's type is the key for its
// release notes.
class _qvzvm__queryStagedFirmwareImagesResponse
{ public:
    qvzvm__ArrayOfFwImageInfo *info 1;
    struct soap *soap;
};
class _qvzvm__queryStagedFirmwareImageReleaseNotesResponse
{ public:
    std::string notes 1;
    struct soap *soap;
};
// Returns the module named in the request, which lets answers be assigned when several modules are
// deployed one after another. It says nothing about progress; that comes from the status queries.
class _qvzvm__deployZvFcModuleFirmwareResponse
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
class _qvzvm__queryZvFcModuleFirmwareUpdateStatusesResponse
{ public:
    qvzvm__ArrayOfFwUpdateStatus *updateStatus 1;
    struct soap *soap;
};
// moduleID appears here and again inside updateStatus. The outer one is available even when the
// status pointer is not.
class _qvzvm__queryZvFcModuleFirmwareUpdateStatusResponse
{ public:
    std::string moduleID 1;
    qvzvm__FwUpdateStatus *updateStatus 1;
    struct soap *soap;
};
class _qvzvm__deployZvEthernetModuleFirmwareResponse
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
class _qvzvm__queryZvEthernetModuleFirmwareUpdateStatusesResponse
{ public:
    qvzvm__ArrayOfFwUpdateStatus *updateStatus 1;
    struct soap *soap;
};
// Same shape as the FC reply. The FwUpdateStatus inside has a module_type, so common code can tell
// the two.
class _qvzvm__queryZvEthernetModuleFirmwareUpdateStatusResponse
{ public:
    std::string moduleID 1;
    qvzvm__FwUpdateStatus *updateStatus 1;
    struct soap *soap;
};
class _qvzvm__activateZvEthernetModuleFirmwareResponse
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
class _qvzvm__showEnetZvModuleDumpResponse
{ public:
    std::string cliDump 1;
    struct soap *soap;
};
// Defaults to LDAP, so a call without a type lists the directory server certificates.
// getSslCertificateInfo is the request that defaults to SSL and returns a single certificate.
class _qvzvm__getCertificateInfoArray
{ public:
    enum qvzvm__certType certType 0 = qvzvm__certType__LDAP;
    struct soap *soap;
};
class _qvzvm__getCertificateInfoArrayResponse
{ public:
    qvzvm__ArrayOfX509CertificateInfo *certificateInfo 1;
    struct soap *soap;
};
// Sends the complete LDAP settings along with a test account, so nothing needs to be stored before
// the test. The settings class is the qvzvd one that setLDAPConfig also takes.
class _qvzvm__testLDAPConfig
{ public:
    qvzvd__LDAPConfig *LDAPConfig 1;
    std::string username 1;
    std::string password 1;
    struct soap *soap;
};
// The permissions are those the test account would get. A successful login with none of the four
// flags set is possible, so look at both members.
class _qvzvm__testLDAPConfigResponse
{ public:
    std::string testResult 1;
    qvzvm__userPermissions *permissions 1;
    struct soap *soap;
};
class _qvzvm__getSslCertificateInfo
{ public:
    enum qvzvm__certType certType 0 = qvzvm__certType__SSL;
    struct soap *soap;
};
class _qvzvm__getSslCertificateInfoResponse
{ public:
    qvzvm__x509CertificateInfo *sslCertificateInfo 1;
    struct soap *soap;
};
// Empty: the subject data is not a parameter, so it has to come from what the manager already
// knows.
class _qvzvm__createCertificateRequest
{ public:
    struct soap *soap;
};
// The request text is returned inline. The signed result goes back through setCertificate as text
// or downloadCertificate by url.
class _qvzvm__createCertificateRequestResponse
{ public:
    std::string certificateRequest 1;
    struct soap *soap;
};
class _qvzvm__createSelfSignedCertificate
{ public:
    struct soap *soap;
};
class _qvzvm__createSelfSignedCertificateResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
// One request locks and unlocks, depending on the flag. Whoever sets the lock therefore has to
// send the request again with false.
class _qvzvm__lockFirmwareUpdate
{ public:
    bool lock 1;
    struct soap *soap;
};
class _qvzvm__lockFirmwareUpdateResponse
{ public:
    struct soap *soap;
};
// The package is fetched by the domain manager from the url, so the address must be reachable from
// there and not just from the client.
class _qvzvm__stageFirmware
{ public:
    std::string url 1;
    // Off unless asked for: a missing element reads as false and leaves the signature check in
    // force.
    bool signatureOverride 0 = false;
    struct soap *soap;
};
class _qvzvm__stageFirmwareResponse
{ public:
    struct soap *soap;
};
// The two steps are required flags, so a caller must state for both whether they are wanted.
// install without activate leaves the new image in place but not running.
class _qvzvm__deployAndActivateFirmware
{ public:
    bool force 0 = false;
    // Like force this defaults to false, so a plain request is neither forced nor phased.
    bool phasedInstall 0 = false;
    bool install 1;
    bool activate 1;
    struct soap *soap;
};
class _qvzvm__deployAndActivateFirmwareResponse
{ public:
    struct soap *soap;
};
// The flag is required. It concerns the amount of detail in the answer, whose members are
// nonetheless all marked as required.
class _qvzvm__queryFirmwareUpdateStatuses
{ public:
    bool detail 1;
    struct soap *soap;
};
// Everything about an update in one reply: the overall state with progress, the package, its
// images and a status for each module. Repeated calls are the way to follow an update.
class _qvzvm__queryFirmwareUpdateStatusesResponse
{ public:
    enum qvzvm__FwUpdateState state 1;
    int progress 1;
    bool incompatibleModulePresent 1;
    // An enum whose 0 means OK and whose 1 means OK with a restart, so compare by name and not
    // with zero.
    enum qvzvm__internalErrorType lastError 1;
    qvzvm__stagedFirmwareInfo *packageInfo 1;
    qvzvm__ArrayOfFwImageInfo *images 1;
    qvzvm__ArrayOfFwUpdateStatus *updateStatus 1;
    struct soap *soap;
};
class _qvzvm__clearFirmwareUpdate
{ public:
    struct soap *soap;
};
class _qvzvm__clearFirmwareUpdateResponse
{ public:
    struct soap *soap;
};
class _qvzvm__acknowledgeFirmwareUpdate
{ public:
    struct soap *soap;
};
class _qvzvm__acknowledgeFirmwareUpdateResponse
{ public:
    struct soap *soap;
};
// Applies to one module, while acknowledgeFirmwareUpdate takes no argument and concerns the update
// as a whole.
class _qvzvm__acknowledgeFirmwareUpdateError
{ public:
    std::string moduleID 1;
    struct soap *soap;
};
class _qvzvm__acknowledgeFirmwareUpdateErrorResponse
{ public:
    struct soap *soap;
};
// With no type given this acts on the SSL store. To remove a directory server certificate certType
// has to be sent as LDAP, although the listing request defaults to LDAP.
class _qvzvm__removeCertificate
{ public:
    std::string md5Fingerprint 1;
    enum qvzvm__certType certType 0 = qvzvm__certType__SSL;
    struct soap *soap;
};
class _qvzvm__removeCertificateResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
// wait defaults to false, so the reply may come before the transfer is done. Set it when the next
// step needs the certificate in place.
class _qvzvm__downloadCertificate
{ public:
    std::string url 1;
    bool wait 0 = false;
    enum qvzvm__certType certType 0 = qvzvm__certType__SSL;
    struct soap *soap;
};
class _qvzvm__downloadCertificateResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
// The certificate is passed as text in the request, the alternative to naming a url. Here too a
// missing type means SSL.
class _qvzvm__setCertificate
{ public:
    std::string certificate 1;
    enum qvzvm__certType certType 0 = qvzvm__certType__SSL;
    struct soap *soap;
};
class _qvzvm__setCertificateResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
class _qvzvm__getDomainMode
{ public:
    struct soap *soap;
};
// Tells a client whether it has reached the right manager: if controlMode is not a master mode,
// masterHTTPLink says where that one is.
class _qvzvm__getDomainModeResponse
{ public:
    enum qvzvm__ZvDomainControlMode controlMode 1;
    std::string masterHTTPLink 1;
    std::string domainName 1;
    std::string domainId 1;
    std::string localEnclosureSN 1;
    // Missing versions read as 1 and, since wsdlSubVersion has no default of its own and is a
    // plain int, 0. The result equals the defaults in qvzvm__ZvDomainInfo.
    int wsdlVersion 0 = 1;
    int wsdlSubVersion 0;
    struct soap *soap;
};
// logName and logSource are free strings, although the interface has an enum for log types.
// maxLength bounds the answer.
class _qvzvm__getSysLog
{ public:
    std::string logName 1;
    std::string logSource 1;
    int maxLength 1;
    struct soap *soap;
};
class _qvzvm__getSysLogResponse
{ public:
    qvzvm__sysLog *systemLog 1;
    struct soap *soap;
};
// Needs the id of the pool besides the new limits. addWwnUserPool and addMacUserPool have no id,
// since the pool does not exist yet.
class _qvzvm__updateMacUserPool
{ public:
    std::string start 1;
    std::string end 1;
    bool selected 1;
    int id 1;
    struct soap *soap;
};
// start and end are text in address form, both inclusive by the look of the range classes;
// selected makes the new pool the active one in the same step.
class _qvzvm__addMacUserPool
{ public:
    std::string start 1;
    std::string end 1;
    bool selected 1;
    struct soap *soap;
};
// The same shape as for MAC pools. The classes differ by name alone, which keeps a WWN range from
// being sent as a MAC range.
class _qvzvm__updateWwnUserPool
{ public:
    std::string start 1;
    std::string end 1;
    bool selected 1;
    int id 1;
    struct soap *soap;
};
class _qvzvm__addWwnUserPool
{ public:
    std::string start 1;
    std::string end 1;
    bool selected 1;
    struct soap *soap;
};
// type and id belong together, since an id is looked up among objects of that type. The type comes
// from the qvzvm enum with the short names.
class _qvzvm__resetStatistics
{ public:
    enum qvzvm__ObjectType type 1;
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__getCurrentAccessLevel
{ public:
    struct soap *soap;
};
// permissions is optional here, so a null has to be handled before a flag is read.
class _qvzvm__getCurrentAccessLevelResponse
{ public:
    qvzvm__userPermissions *permissions 0;
    struct soap *soap;
};
// Name and password are all that can be given. Full name, contact and permissions need a modUser
// call afterwards.
class _qvzvm__addUser
{ public:
    std::string username 1;
    std::string password 1;
    struct soap *soap;
};
class _qvzvm__addUserResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
class _qvzvm__removeUser
{ public:
    std::string username 1;
    struct soap *soap;
};
class _qvzvm__removeUserResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
class _qvzvm__enableUser
{ public:
    std::string username 1;
    struct soap *soap;
};
class _qvzvm__enableUserResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
class _qvzvm__disableUser
{ public:
    std::string username 1;
    struct soap *soap;
};
class _qvzvm__disableUserResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
class _qvzvm__setUserPassword
{ public:
    std::string username 1;
    std::string password 1;
    struct soap *soap;
};
class _qvzvm__setUserPasswordResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
class _qvzvm__getUsers
{ public:
    struct soap *soap;
};
class _qvzvm__getUsersResponse
{ public:
    qvzvm__userInfoArray *userInfoArray 1;
    struct soap *soap;
};
class _qvzvm__getUserSessions
{ public:
    struct soap *soap;
};
class _qvzvm__getUserSessionsResponse
{ public:
    qvzvm__userSessionArray *userSessionArray 1;
    struct soap *soap;
};
// The user to change is named by username; the new data is in userInfo, which has a username of
// its own. userInfo is optional, so check what is sent when no change is meant.
class _qvzvm__modUser
{ public:
    std::string username 1;
    qvzvm__userInfo *userInfo 0;
    struct soap *soap;
};
class _qvzvm__modUserResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
// Takes no key. The session that ends is the one whose token is in the message header, so the
// token must still be sent with this call.
class _qvzvm__userLogOut
{ public:
    struct soap *soap;
};
class _qvzvm__userLogOutResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
class _qvzvm__userLogIn
{ public:
    std::string username 1;
    // A bare C string, where other requests use std::string. The object merely points at the
    // characters, so the buffer behind it must stay valid and unchanged until the request has been
    // written.
    char *password 1;
    // False unless set, so a login does not push aside a locked session without being told to.
    bool breakLockedSession 0 = false;
    // Optional but not a pointer, so the receiver cannot tell an element left out from one without
    // text.
    std::string fwMode 0;
    struct soap *soap;
};
// The token is an object, not a bare string. Copy zvmSessionKey out of it before the context is
// cleaned, or later calls lose their session.
class _qvzvm__userLogInResponse
{ public:
    qvzvm__QvZvmSessionKeyToken *QvZvmSessionKeyToken 1;
    struct soap *soap;
};
class _qvzvm__getUserInfo
{ public:
    std::string username 1;
    struct soap *soap;
};
class _qvzvm__getUserInfoResponse
{ public:
    qvzvm__userInfo *userInfo 0;
    struct soap *soap;
};
// The port type's registerForZvEvents operation takes the qvzvd request of this name. A change to
// this class does not alter that operation.
class _qvzvm__registerForZvEvents
{ public:
    int hbTimeout 1;
    int idleTimeout 1;
    // The list needs at least one entry, so there is no empty list that stands for all kinds.
    qvzvm__ArrayOfZvObjectType *targets 1;
    struct soap *soap;
};
class _qvzvm__registerForZvEventsResponse
{ public:
    std::string eventRegistrationKey 1;
    struct soap *soap;
};
class _qvzvm__unregisterForZvEvents
{ public:
    std::string eventRegistrationKey 1;
    struct soap *soap;
};
class _qvzvm__unregisterForZvEventsResponse
{ public:
    std::string returnCodeOk 0;
    struct soap *soap;
};
// Differs from the qvzvd request by maxEventCount, which defaults to 500. waitForEvent defaults to
// true, so a plain call may block until something happens.
class _qvzvm__getZvEvents
{ public:
    std::string eventRegistrationKey 1;
    bool waitForEvent 0 = true;
    int maxEventCount 0 = 500;
    struct soap *soap;
};
// The key comes back with the events and is the one to use for the next call. status is text
// beside the list, which may be empty.
class _qvzvm__getZvEventsResponse
{ public:
    std::string eventRegistrationKey 1;
    std::string status 1;
    qvzvm__ArrayOfZvEvents *events 1;
    struct soap *soap;
};
// expectedCurrentPowerState protects against a stale view: a press toggles the server, so the
// caller says what state it believes the server is in. The reply's buttonPressed tells whether the
// press took place.
class _qvzvm__pressServerPowerButton
{ public:
    std::string id 1;
    bool pressAndHold 1;
    enum qvzvm__Power expectedCurrentPowerState 1;
    struct soap *soap;
};
// Has no expected state, and its reply no buttonPressed flag. The caller learns the new power
// state alone.
class _qvzvm__setServerPowerButton
{ public:
    std::string id 1;
    bool pressAndHold 1;
    struct soap *soap;
};
// ids is one string for several objects of the same type, and state switches them together.
// Objects of different types need separate requests.
class _qvzvm__setLed
{ public:
    enum qvzvm__ObjectType type 1;
    std::string ids 1;
    bool state 1;
    struct soap *soap;
};
// A network with uplinks of its own: mode and ports come in the same request, so no port set has
// to exist beforehand. The reply names the set as well as the network.
class _qvzvm__createUnsharedEnetNetwork
{ public:
    qvzvm__EnetNetworkConfig *config 1;
    enum qvzvm__EnetModuleUplinkPortSetMode mode 1;
    qvzvm__ArrayOfEnetModulePortConfigIn *uplinkPorts 1;
    struct soap *soap;
};
// For a network on an existing shared set, which the portSetId of the config names. No ports are
// given, because they belong to the set.
class _qvzvm__createEnetNetwork
{ public:
    qvzvm__EnetNetworkConfig *config 1;
    struct soap *soap;
};
// Asks for the domain id too, like removeEnetModule. The other remove requests are content with
// the id of the object.
class _qvzvm__removeFcModule
{ public:
    std::string id 1;
    std::string domainId 1;
    struct soap *soap;
};
class _qvzvm__removeEnetModuleUplinkPortSet
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__removeEnetModule
{ public:
    std::string id 1;
    std::string domainId 1;
    struct soap *soap;
};
// The domain id is the one argument and no further confirmation is part of the request, so any
// question to the user has to come before the call.
class _qvzvm__destroyDomain
{ public:
    std::string domainId 1;
    struct soap *soap;
};
class _qvzvm__removeEnetNetwork
{ public:
    std::string id 1;
    struct soap *soap;
};
// Ports and config are both required, so the whole set is sent even for a change of name. Start
// from the current ports, or the ones left out may be dropped.
class _qvzvm__updateEnetModuleUplinkPortSet
{ public:
    std::string id 1;
    qvzvm__ArrayOfEnetModulePortConfigIn *uplinkPorts 1;
    qvzvm__EnetModuleUplinkPortSetConfig *config 1;
    struct soap *soap;
};
// Here the id is called networkId and follows the config, whereas updateEnetModuleUplinkPortSet
// has id in front. The element order matters in the message.
class _qvzvm__updateEnetNetwork
{ public:
    qvzvm__EnetNetworkConfig *config 1;
    std::string networkId 1;
    struct soap *soap;
};
// The form for a network with its own uplinks. Compared with updateEnetNetwork it adds mode and
// ports, and both are required.
class _qvzvm__updateUnsharedEnetNetwork
{ public:
    qvzvm__EnetNetworkConfig *config 1;
    std::string networkId 1;
    enum qvzvm__EnetModuleUplinkPortSetMode mode 1;
    qvzvm__ArrayOfEnetModulePortConfigIn *uplinkPorts 1;
    struct soap *soap;
};
// Creates the set from its config and its ports. Networks are added afterwards with
// createEnetNetwork and the id from the reply.
class _qvzvm__createEnetModuleUplinkPortSet
{ public:
    qvzvm__EnetModuleUplinkPortSetConfig *config 1;
    qvzvm__ArrayOfEnetModulePortConfigIn *uplinkPorts 1;
    struct soap *soap;
};
// The complete profile config goes with the id, including both connection lists. Connections
// missing from the lists are not covered by anything else in the request.
class _qvzvm__updateServerZvProfile
{ public:
    qvzvm__ServerZvProfileConfig *config 1;
    std::string id 1;
    struct soap *soap;
};
// False when missing, so a call without the flag does not ask for a checkpoint at once.
class _qvzvm__checkpointState
{ public:
    bool checkpointNow 0 = false;
    struct soap *soap;
};
class _qvzvm__createServerZvProfile
{ public:
    qvzvm__ServerZvProfileConfig *config 1;
    struct soap *soap;
};
class _qvzvm__removeServerZvProfile
{ public:
    std::string id 1;
    struct soap *soap;
};
// speed, name and uplinks travel together in the config, so read the fabric before changing one of
// them.
class _qvzvm__updateFcFabric
{ public:
    std::string id 1;
    qvzvm__FcFabricConfig *config 1;
    struct soap *soap;
};
class _qvzvm__updateFcFabricCollection
{ public:
    qvzvm__FcFabricCollectionConfig *config 1;
    struct soap *soap;
};
class _qvzvm__updateEnetNetworkCollection
{ public:
    qvzvm__EnetNetworkCollectionConfig *config 1;
    struct soap *soap;
};
class _qvzvm__showSNMPInfo
{ public:
    struct soap *soap;
};
class _qvzvm__updateSNMPInfo
{ public:
    qvzvm__snmpInfo *config 1;
    struct soap *soap;
};
// The three addresses are required even when the switch is false, so a request that turns the
// static address off still carries them.
class _qvzvm__updateZvDomainStaticIpSettings
{ public:
    bool staticIpAddressEnabled 1;
    std::string staticIpAddress 1;
    std::string staticIpMask 1;
    std::string staticIpRoute 1;
    struct soap *soap;
};
class _qvzvm__updateZvDomain
{ public:
    qvzvm__ZvDomainConfig *config 1;
    struct soap *soap;
};
// Takes no argument and its reply has no content. isEnabledUserDb is the way to see the effect of
// this request and of enableUserDb.
class _qvzvm__disableUserDb
{ public:
    struct soap *soap;
};
class _qvzvm__disableUserDbResponse
{ public:
    struct soap *soap;
};
class _qvzvm__enableUserDb
{ public:
    struct soap *soap;
};
class _qvzvm__enableUserDbResponse
{ public:
    struct soap *soap;
};
class _qvzvm__isEnabledUserDb
{ public:
    struct soap *soap;
};
class _qvzvm__isEnabledUserDbResponse
{ public:
    bool enabled 1;
    struct soap *soap;
};
// Without arguments this refreshes all Ethernet modules, since the type falls back to EnetModule
// and the id to "all". Name another type to refresh anything else.
class _qvzvm__refreshStatus
{ public:
    enum qvzvm__ObjectType type 0 = qvzvm__ObjectType__EnetModule;
    std::string id 0 = "all";
    struct soap *soap;
};
// The usual set of show parameters: a depth for how far down the tree the answer goes and four
// flags for the parts of each object. They are required, so there is no default view.
class _qvzvm__showZvDomain
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    // True when missing, so bays can be left out of the answer. Send false when a complete list of
    // bays is needed.
    bool filterBays 0 = true;
    struct soap *soap;
};
// Has the four flags but no depth, since a port is asked for by itself. The Ethernet variant has
// the same shape.
class _qvzvm__showFcModulePort
{ public:
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__showEnetModulePort
{ public:
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string id 1;
    struct soap *soap;
};
// Two filters with enum types narrow the list. Their zero values are ASSIGNED and HOST, so both
// must be set with care rather than left cleared.
class _qvzvm__showEnetModulePorts
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string enclosureId 1;
    std::string moduleId 1;
    enum qvzvm__PortAssigned assigned 1;
    enum qvzvm__EnetModulePortFilterMode mode 1;
    struct soap *soap;
};
// Calls its depth member depth, where most show requests say toDepth. showEnetInterConnectLinks
// does the same, and the element names differ accordingly.
class _qvzvm__showEnetModuleUplinkPortSet
{ public:
    int depth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string id 1;
    struct soap *soap;
};
// The filter shareable has the values for shared, unshared and all sets. The other members are the
// usual depth and flags.
class _qvzvm__showEnetModuleUplinkPortSets
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    enum qvzvm__ShareablePortSet shareable 1;
    struct soap *soap;
};
class _qvzvm__showEnetNetworkCollection
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    struct soap *soap;
};
class _qvzvm__showFcFabricCollection
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    struct soap *soap;
};
// One of two show requests with defaults, the other being showEnetNetwork: depth 99 and all flags
// false. A request with the id alone thus goes deep but asks for none of the parts.
class _qvzvm__showFcFabric
{ public:
    int toDepth 0 = 99;
    bool showInformation 0 = false;
    bool showConfig 0 = false;
    bool showStatus 0 = false;
    bool showStatistics 0 = false;
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__showFcAdjacentZvModules
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string enclosureId 1;
    struct soap *soap;
};
class _qvzvm__showFcFabrics
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    struct soap *soap;
};
// Defaults as in showFcFabric. Set at least showConfig when the name of the network is wanted,
// because the name is in the config part.
class _qvzvm__showEnetNetwork
{ public:
    int toDepth 0 = 99;
    bool showInformation 0 = false;
    bool showConfig 0 = false;
    bool showStatus 0 = false;
    bool showStatistics 0 = false;
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__showEnetNetworks
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    struct soap *soap;
};
class _qvzvm__showEnetInterConnectLinks
{ public:
    int depth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    struct soap *soap;
};
class _qvzvm__showLogicalResourceCollection
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    struct soap *soap;
};
class _qvzvm__showServerBay
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string id 1;
    struct soap *soap;
};
// Combines a filter by enclosure, one by assignment and filterBays, which is on by default. An
// expected bay may be missing because of any of them.
class _qvzvm__showServerBays
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string enclosureId 1;
    enum qvzvm__PortAssigned assigned 1;
    bool filterBays 0 = true;
    struct soap *soap;
};
// The id comes first here and there is no depth. The reply's server is optional, so an unknown id
// can show as a null pointer.
class _qvzvm__showPhysicalServer
{ public:
    std::string id 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    struct soap *soap;
};
class _qvzvm__showPhysicalServers
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    bool filterBays 0 = true;
    struct soap *soap;
};
class _qvzvm__showUnknownModule
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__showUnknownModules
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string enclosureId 1;
    struct soap *soap;
};
// Adds three switches for uplinks, downlinks and fabrics to the usual flags, since those lists
// make up most of an FC module's answer. The Ethernet request has no such switches.
class _qvzvm__showFcZvModuleG1s
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string enclosureId 1;
    bool showUplinks 1;
    bool showDownlinks 1;
    bool showFabrics 1;
    struct soap *soap;
};
class _qvzvm__showEnetZvModuleG1s
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string enclosureId 1;
    struct soap *soap;
};
// Carries a batch of XML documents, each with its id. The reply has one overall status and one
// entry per document.
class _qvzvm__setXmlConfig
{ public:
    qvzvm__ArrayOfSetXmlConfigBlob *configArray 1;
    struct soap *soap;
};
class _qvzvm__setXmlConfigResponse
{ public:
    qvzvm__ArrayOfSetXmlConfigBlobResponse *cfgResponseArray 1;
    struct soap *soap;
};
// Asks for several documents by id in one call. Entries can fail one by one, so the reply has an
// error code for each.
class _qvzvm__getXmlConfig
{ public:
    qvzvm__ArrayOfGetXmlConfigBlob *configArray 1;
    struct soap *soap;
};
class _qvzvm__getXmlConfigResponse
{ public:
    qvzvm__ArrayOfGetXmlConfigBlobResponse *cfgResponseArray 1;
    struct soap *soap;
};
// Here the id stands before the depth, unlike in showServerBay or showServerZvProfile, where it
// closes the list.
class _qvzvm__showEnclosure
{ public:
    std::string id 1;
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    bool filterBays 0 = true;
    struct soap *soap;
};
class _qvzvm__showEnclosures
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    bool filterBays 0 = true;
    struct soap *soap;
};
class _qvzvm__showServerZvProfile
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__showServerZvProfiles
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    struct soap *soap;
};
// targetId is read in the light of location, which is a bool and not the affinity enum.
// assignServerZvProfileToBay in the qvzvd namespace names a bay outright.
class _qvzvm__assignServerZvProfile
{ public:
    std::string profileId 1;
    std::string targetId 1;
    bool location 1;
    struct soap *soap;
};
// Looks for an enclosure at an address, with the login needed there. setEnclosureMode is false by
// default, so a search does not change the enclosure unless asked.
class _qvzvm__findEnclosure
{ public:
    std::string ipAddress 1;
    std::string userName 1;
    std::string passWord 1;
    bool setEnclosureMode 0 = false;
    struct soap *soap;
};
class _qvzvm__retrieveStateChangeCounters
{ public:
    struct soap *soap;
};
// Generic strings without types: what the two parameters mean depends on the action. All four have
// to be sent, even if an action uses fewer.
class _qvzvm__performTestAction
{ public:
    std::string id 1;
    std::string action 1;
    std::string param1 1;
    std::string param2 1;
    struct soap *soap;
};
class _qvzvm__performTestActionResponse
{ public:
    std::string xml1 1;
    std::string xml2 1;
    struct soap *soap;
};
// The same request turns the mode on and off through its flag. The reply gives an id and not the
// new mode.
class _qvzvm__changeEnclosureZvMode
{ public:
    std::string enclosureId 1;
    bool enableEnclosureZvMode 1;
    struct soap *soap;
};
// Follows a search with findEnclosure, whose reply carries the enclosure object with its id.
class _qvzvm__importEnclosure
{ public:
    std::string id 1;
    struct soap *soap;
};
// The profile is required in this reply, while the replies for an enclosure, a server or a module
// have theirs optional.
class _qvzvm__showServerZvProfileResponse
{ public:
    qvzvm__ServerZvProfile *profile 1;
    struct soap *soap;
};
class _qvzvm__showServerZvProfilesResponse
{ public:
    qvzvm__ArrayOfServerZvProfile *profiles 1;
    struct soap *soap;
};
// An optional result: the call can succeed and still bring no enclosure, so test the pointer as
// well as the result code.
class _qvzvm__showEnclosureResponse
{ public:
    qvzvm__Enclosure *enclosure 0;
    struct soap *soap;
};
class _qvzvm__showEnclosuresResponse
{ public:
    qvzvm__ArrayOfEnclosure *enclosures 1;
    struct soap *soap;
};
class _qvzvm__showUnknownModuleResponse
{ public:
    qvzvm__UnknownModule *module 0;
    struct soap *soap;
};
class _qvzvm__showUnknownModulesResponse
{ public:
    qvzvm__ArrayOfUnknownModule *modules 1;
    struct soap *soap;
};
class _qvzvm__showFcZvModuleG1sResponse
{ public:
    qvzvm__ArrayOfFcZvModuleG1 *modules 1;
    struct soap *soap;
};
// The bay is required and the server optional, because a bay may be empty. A null server is an
// ordinary answer.
class _qvzvm__showServerBayResponse
{ public:
    qvzvm__ServerBay *bay 1;
    qvzvm__PhysicalServer *server 0;
    struct soap *soap;
};
class _qvzvm__showServerBaysResponse
{ public:
    qvzvm__ArrayOfServerBay *serverBays 1;
    struct soap *soap;
};
class _qvzvm__showPhysicalServerResponse
{ public:
    qvzvm__PhysicalServer *server 0;
    struct soap *soap;
};
class _qvzvm__showPhysicalServersResponse
{ public:
    qvzvm__ArrayOfPhysicalServer *servers 1;
    struct soap *soap;
};
// Besides the links it carries two judgements on the whole, one for connection and one for
// redundancy. All modules can be connected and still lack a second path.
class _qvzvm__showEnetInterConnectLinksResponse
{ public:
    qvzvm__ArrayOfEnetInterConnectLink *interconnects 1;
    bool connectionStatusOk 1;
    bool redundancyStatusOk 1;
    std::string unconnectedModules 1;
    enum qvzvm__OperationalStatus overallStatus 1;
    struct soap *soap;
};
class _qvzvm__showEnetZvModuleG1sResponse
{ public:
    qvzvm__ArrayOfEnetZvModuleG1 *modules 1;
    struct soap *soap;
};
class _qvzvm__showLogicalResourceCollectionResponse
{ public:
    qvzvm__LogicalResourceCollection *resources 1;
    struct soap *soap;
};
// Like the plural request it has switches for uplinks, downlinks and fabrics, but takes the id of
// a module in place of an enclosure.
class _qvzvm__showFcZvModuleG1
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    bool showUplinks 1;
    bool showDownlinks 1;
    bool showFabrics 1;
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__showEnetZvModuleG1
{ public:
    int toDepth 1;
    bool showInformation 1;
    bool showConfig 1;
    bool showStatus 1;
    bool showStatistics 1;
    std::string id 1;
    struct soap *soap;
};
// The same class serves for switching the mirror on and off through stateEnabled. Reading it back
// gives a different class, with a full port object.
class _qvzvm__setPortMirror
{ public:
    qvzvm__EnetPortMirrorConfig *config 1;
    struct soap *soap;
};
class _qvzvm__getPortMirror
{ public:
    struct soap *soap;
};
class _qvzvm__refreshStatusResponse
{ public:
    struct soap *soap;
};
// The domain is optional, so check it before walking the tree. Below it nearly every branch can be
// null too.
class _qvzvm__showZvDomainResponse
{ public:
    qvzvm__ZvDomain *zvDomain 0;
    struct soap *soap;
};
class _qvzvm__updateFcFabricResponse
{ public:
    struct soap *soap;
};
class _qvzvm__updateFcFabricCollectionResponse
{ public:
    struct soap *soap;
};
class _qvzvm__updateEnetNetworkCollectionResponse
{ public:
    struct soap *soap;
};
// Returns qvzvm__snmpInfo, the same class that updateSNMPInfo takes, so a reply can be changed and
// sent back.
class _qvzvm__showSNMPInfoResponse
{ public:
    qvzvm__snmpInfo *info 1;
    struct soap *soap;
};
class _qvzvm__updateSNMPInfoResponse
{ public:
    struct soap *soap;
};
class _qvzvm__updateZvDomainStaticIpSettingsResponse
{ public:
    struct soap *soap;
};
class _qvzvm__updateZvDomainResponse
{ public:
    struct soap *soap;
};
// The collection is required, but its lists of sets and networks may still be null inside.
class _qvzvm__showEnetNetworkCollectionResponse
{ public:
    qvzvm__EnetNetworkCollection *enets 1;
    struct soap *soap;
};
class _qvzvm__showFcFabricCollectionResponse
{ public:
    qvzvm__FcFabricCollection *collection 1;
    struct soap *soap;
};
class _qvzvm__showFcModulePortResponse
{ public:
    qvzvm__FcModulePort *fcPort 0;
    struct soap *soap;
};
class _qvzvm__showEnetModulePortResponse
{ public:
    qvzvm__EnetModulePort *enetModulePort 0;
    struct soap *soap;
};
class _qvzvm__showEnetModulePortsResponse
{ public:
    qvzvm__ArrayOfEnetModulePort *enetModulePorts 0;
    struct soap *soap;
};
// Answers for one set with three optional parts: the set, its ports and the ports still free. The
// last list is what a dialog for adding ports needs.
class _qvzvm__showEnetModuleUplinkPortSetResponse
{ public:
    qvzvm__EnetModuleUplinkPortSet *portSet 0;
    qvzvm__ArrayOfEnetModulePort *enetModulePorts 0;
    qvzvm__ArrayOfEnetModulePort *unusedPorts 0;
    struct soap *soap;
};
// The list of sets is optional here, while the network collection next to it is required. That
// collection can hold port sets of its own.
class _qvzvm__showEnetModuleUplinkPortSetsResponse
{ public:
    qvzvm__ArrayOfEnetModuleUplinkPortSet *portSets 0;
    qvzvm__EnetNetworkCollection *enetNetworkCollection 1;
    struct soap *soap;
};
class _qvzvm__showFcAdjacentZvModulesResponse
{ public:
    qvzvm__ArrayOfFcAdjacentZvModule *modules 1;
    struct soap *soap;
};
class _qvzvm__showFcFabricsResponse
{ public:
    qvzvm__ArrayOfFcFabric *fabrics 1;
    struct soap *soap;
};
class _qvzvm__showFcFabricResponse
{ public:
    qvzvm__FcFabric *fabric 0;
    struct soap *soap;
};
class _qvzvm__showEnetNetworksResponse
{ public:
    qvzvm__ArrayOfEnetNetwork *networks 1;
    struct soap *soap;
};
// Adds the port set and two port lists to the network, so an editor needs no second request. Any
// of the four can be null.
class _qvzvm__showEnetNetworkResponse
{ public:
    qvzvm__EnetNetwork *network 0;
    qvzvm__EnetModuleUplinkPortSet *portSet 0;
    qvzvm__ArrayOfEnetModulePort *enetModulePorts 0;
    qvzvm__ArrayOfEnetModulePort *unusedPorts 0;
    struct soap *soap;
};
class _qvzvm__showFcZvModuleG1Response
{ public:
    qvzvm__FcZvModuleG1 *fcModule 0;
    struct soap *soap;
};
class _qvzvm__showEnetZvModuleG1Response
{ public:
    qvzvm__EnetZvModuleG1 *enetModule 0;
    struct soap *soap;
};
// No content, not even the number of the new pool. To learn it, read the ranges again through the
// network collection.
class _qvzvm__addMacUserPoolResponse
{ public:
    struct soap *soap;
};
class _qvzvm__updateMacUserPoolResponse
{ public:
    struct soap *soap;
};
class _qvzvm__addWwnUserPoolResponse
{ public:
    struct soap *soap;
};
class _qvzvm__updateWwnUserPoolResponse
{ public:
    struct soap *soap;
};
class _qvzvm__resetStatisticsResponse
{ public:
    struct soap *soap;
};
// powerState is the state the manager reports and buttonPressed whether the press took place. If
// the expected state was wrong the flag is the one to trust.
class _qvzvm__pressServerPowerButtonResponse
{ public:
    std::string id 1;
    enum qvzvm__Power powerState 1;
    bool buttonPressed 1;
    struct soap *soap;
};
class _qvzvm__setServerPowerButtonResponse
{ public:
    std::string id 1;
    enum qvzvm__Power powerState 1;
    struct soap *soap;
};
class _qvzvm__setLedResponse
{ public:
    struct soap *soap;
};
// Two ids come back, one for the network and one in pgID. Keep both apart; requests for networks
// take the first.
class _qvzvm__createUnsharedEnetNetworkResponse
{ public:
    std::string id 1;
    std::string pgID 1;
    struct soap *soap;
};
// The id of the new network is the sole content. It is what updateEnetNetwork wants as networkId.
class _qvzvm__createEnetNetworkResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
// The remove replies return an id, which helps to match answers to requests when several objects
// are removed in turn.
class _qvzvm__removeEnetModuleUplinkPortSetResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__removeFcModuleResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__removeEnetModuleResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__destroyDomainResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__removeEnetNetworkResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__updateEnetModuleUplinkPortSetResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__updateUnsharedEnetNetworkResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__updateEnetNetworkResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__createEnetModuleUplinkPortSetResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__updateServerZvProfileResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__checkpointStateResponse
{ public:
    struct soap *soap;
};
class _qvzvm__createServerZvProfileResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__removeServerZvProfileResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
// Unlike the create, update and remove replies for profiles this one returns no id, so success
// shows in the result code alone.
class _qvzvm__assignServerZvProfileResponse
{ public:
    struct soap *soap;
};
// The enclosure is optional. If it is present, its id can go straight into importEnclosure.
class _qvzvm__findEnclosureResponse
{ public:
    qvzvm__Enclosure *enclosure 0;
    struct soap *soap;
};
// The numbers mean something only against those of an earlier call: a counter that differs shows
// that its part of the state should be read again. Compare for inequality, which also works after
// a wrap.
class _qvzvm__retrieveStateChangeCountersResponse
{ public:
    int uplinkEnetPortStatusCounter 1;
    int eventStatusCounter 1;
    int iclStatusCounter 1;
    int logicalResourceStatusCounter 1;
    int physicalResourceStatusCounter 1;
    int fcLogicalResourceStatusCounter 1;
    int fcPhysicalResourceStatusCounter 1;
    int fcUplinkPortChangeCounter 1;
    struct soap *soap;
};
class _qvzvm__changeEnclosureZvModeResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__importEnclosureResponse
{ public:
    std::string id 1;
    struct soap *soap;
};
class _qvzvm__setPortMirrorResponse
{ public:
    struct soap *soap;
};
// uplinkPort is a whole port object here, but setPortMirror wants a qvzvm__EnetModulePortConfigIn.
// To change a mirror, build that from the port instead of returning this reply.
class _qvzvm__getPortMirrorResponse
{ public:
    bool stateEnabled 1;
    qvzvm__EnetModulePort *uplinkPort 0;
    qvzvm__ArrayOfEnetMirrorDownlinkConfig *downlinkPorts 0;
    // Tells whether the firmware supports mirroring at all. Read it before stateEnabled, whose
    // false otherwise looks like a mirror that is merely off.
    bool isSupportedFw 1;
    struct soap *soap;
};
// Shared head of the logical objects in this namespace, held by pointer under commonAttrs. In the
// qvzvm classes the same four members are written out in each class.
class qvzvd__CommonLogicalAttributes
{ public:
    std::string id 1;
    enum qvzvd__OperationalStatus overallStatus 1;
    enum qvzvd__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    struct soap *soap;
};
// Merges what qvzvm splits into info, status and config. The port's ties to profile, fabric and
// server are optional pointers, so null shows that no such element was sent.
class qvzvd__FcModulePort
{ public:
    std::string id 1;
    qvzvd__FcPortConfig *configuration 1;
    std::string portLabel 1;
    std::string enclosureName 1;
    std::string enclosureId 1;
    int ioModuleBay 1;
    std::string ioModuleId 1;
    int portNumber 1;
    enum qvzvd__FcPortSpeed currentSpeed 1;
    enum qvzvd__FcPortStatus portConnectStatus 1;
    enum qvzvd__LedStatus portUnitId 1;
    std::string *profileId 0;
    std::string *profileName 0;
    std::string *fabricId 0;
    std::string *fabricName 0;
    std::string *physicalServerFcPortId 0;
    std::string *physicalServerId 0;
    // A pointer to int, so that a missing bay number is not mistaken for bay 0.
    int *physicalServerBay 0;
    std::string *fcPortUplinkId 0;
    std::string *fcPortDownlinkIds 0;
    struct soap *soap;
};
// full_list comes before the entries and reads as false when missing. The same flag opens most
// arrays of this namespace.
class qvzvd__ArrayOfFcModulePort
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcModulePort*> port 0;
    struct soap *soap;
};
// Joins a configured logical port with the module ports behind it. The member mudulePorts keeps
// its spelling, because the element name is taken from it.
class qvzvd__FcLogicalPort
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__FcLogicalPortConfig *portConfiguration 1;
    qvzvd__ArrayOfFcModulePort *mudulePorts 0;
    struct soap *soap;
};
class qvzvd__ArrayOfFcLogicalPort
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcLogicalPort*> logicalPort 0;
    struct soap *soap;
};
// Configuration and state sit side by side: configuration is the class also used for setting
// fabrics, so it can be lifted out of a reply and reused in a base configuration.
class qvzvd__FcFabric
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__FcFabricConfig *configuration 1;
    qvzvd__ArrayOfFcLogicalPort *logicalPorts 0;
    struct soap *soap;
};
class qvzvd__ArrayOfFcFabric
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcFabric*> fcFabric 0;
    struct soap *soap;
};
// May be empty, and its element is called type. The qvzvm class of this name demands at least one
// entry called target.
class qvzvd__ArrayOfZvObjectType
{ public:
    std::vector<enum qvzvd__ZvObjectType> type 0;
    struct soap *soap;
};
// Same four flags as qvzvd__userPermissions, but a separate type, used for users, LDAP groups and
// RADIUS groups in the configuration.
class qvzvd__UserAccessPermissions
{ public:
    bool domainAdministrator 1;
    bool networkAdministrator 1;
    bool storageAdministrator 1;
    bool serverAdministrator 1;
    struct soap *soap;
};
// Every setting is a pointer, so a configuration can leave out what it does not want to state.
// Null and false are different things for enabled.
class qvzvd__UserConfig
{ public:
    std::string *id 0;
    std::string *displayName 0;
    std::string *password 0;
    std::string *fullName 0;
    std::string *contact 0;
    bool *enabled 0;
    qvzvd__UserAccessPermissions *permissions 0;
    struct soap *soap;
};
class qvzvd__ArrayOfUserConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__UserConfig*> user 0;
    struct soap *soap;
};
// Has no id in its entries, unlike the logical port configs, so entries can be told apart by
// position alone.
class qvzvd__ArrayOfFcPortConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcPortConfig*> port 0;
    struct soap *soap;
};
// The speed is optional, so this class can be sent without saying anything about it.
class qvzvd__FcPortConfig
{ public:
    enum qvzvd__FcPortSpeedConfig *speed 0;
    struct soap *soap;
};
// The id is required, the port settings below it are not. An entry with an id alone names a port
// without settings.
class qvzvd__FcLogicalPortConfig
{ public:
    std::string id 1;
    qvzvd__FcPortConfig *port 0;
    struct soap *soap;
};
class qvzvd__ArrayOfFcLogicalPortConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcLogicalPortConfig*> logicalPort 0;
    struct soap *soap;
};
// ioBay is the one required member. id is optional, so a match can also rest on the name,
// depending on the matchOnId flag of the request.
class qvzvd__FcFabricConfig
{ public:
    std::string *id 0;
    std::string *displayName 0;
    int ioBay 1;
    qvzvd__ArrayOfFcLogicalPortConfig *logicalPorts 0;
    std::string *ulmData 0;
    struct soap *soap;
};
class qvzvd__ArrayOfFcFabricConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcFabricConfig*> fabric 0;
    struct soap *soap;
};
// Settings that hold for all FC modules. The SNMP class is the same one Ethernet uses, so the two
// can have different communities and traps.
class qvzvd__FcCommonConfig
{ public:
    bool *smisEnabled 0;
    qvzvd__SnmpConfig *fcSnmp 0;
    struct soap *soap;
};
// Pool type and pool number name the range in use, and the list holds the ranges defined by the
// user. All three are optional, so check each before combining them.
class qvzvd__FcCommonUniqueConfig
{ public:
    qvzvd__ArrayOfHwAddressPool *fcUserDefinedHwAddressPools 0;
    enum qvzvd__HwAddressPoolType *fcHwAddressPoolType 0;
    int *fcHwAddressPoolId 0;
    struct soap *soap;
};
// Mixes two styles: the first members are pointers and can be absent, while allowVlanMapping and
// forceSusLinkage are plain bools that read as false.
class qvzvd__EnetCommonConfig
{ public:
    bool *fastMacCacheFailoverEnabled 0;
    int *macCacheRefreshInterval 0;
    bool *igmpSnoopingEnabled 0;
    int *igmpIdleTimeoutInterval 0;
    qvzvd__SnmpConfig *enetSnmp 0;
    bool allowVlanMapping 0 = false;
    bool forceSusLinkage 0 = false;
    struct soap *soap;
};
class qvzvd__DomainCommonConfig
{ public:
    bool showDoubleDenseDeviceBays 1;
    struct soap *soap;
};
// The MAC counterpart of qvzvd__FcCommonUniqueConfig, with the same three parts under Ethernet
// names.
class qvzvd__EnetCommonUniqueConfig
{ public:
    qvzvd__ArrayOfHwAddressPool *enetUserDefinedHwAddressPools 0;
    enum qvzvd__HwAddressPoolType *enetHwAddressPoolType 0;
    int *enetHwAddressPoolId 0;
    struct soap *soap;
};
// Ports belong to the set and come as a list of configs. Networks on the set are configured
// elsewhere and point back through portSetId.
class qvzvd__EnetUplinkSetConfig
{ public:
    std::string *id 0;
    std::string *displayName 0;
    enum qvzvd__EnetUplinkSetAggregationMode *portSetMode 0;
    qvzvd__ArrayOfEnetPortConfig *ports 0;
    std::string *ulmData 0;
    struct soap *soap;
};
class qvzvd__ArrayOfEnetUplinkSetConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__EnetUplinkSetConfig*> uplinkSet 0;
    struct soap *soap;
};
// A network with its own uplinks: it carries ports and a portSetMode itself and has no VLAN number
// for the uplink. The shared form below is the opposite.
class qvzvd__EnetNetworkConfig
{ public:
    std::string *id 0;
    std::string *displayName 0;
    bool *enabled 0;
    enum qvzvd__EnetUplinkSetAggregationMode *portSetMode 0;
    bool *smartLink 0;
    qvzvd__ArrayOfEnetPortConfig *ports 0;
    std::string *ulmData 0;
    // Plain bools with false as default, in contrast to the pointers above. Leaving one out is
    // therefore the same as sending false.
    bool privateNetwork 0 = false;
    bool enableVlanTunneling 0 = false;
    struct soap *soap;
};
// Depends on an uplink set: portSetId and uplinkVLANId are required, since together they place the
// network on the set. It has no ports of its own.
class qvzvd__SharedEnetNetworkConfig
{ public:
    std::string *id 0;
    std::string *displayName 0;
    bool *enabled 0;
    bool *smartLink 0;
    bool *nativeNetwork 0;
    int uplinkVLANId 1;
    std::string portSetId 1;
    std::string *ulmData 0;
    bool privateNetwork 0 = false;
    struct soap *soap;
};
// Entries carry a required id and are matched by it. full_list is false when not sent, so say so
// when the list is meant to be complete.
class qvzvd__ArrayOfEnetPortConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__EnetPortConfig*> port 0;
    struct soap *soap;
};
// Settings are pointers, so a port can be named without changing its speed or mode.
// qvzvm__EnetModulePortConfigIn works differently and fills gaps with defaults.
class qvzvd__EnetPortConfig
{ public:
    std::string id 1;
    bool *enabled 0;
    enum qvzvd__EnetPortSpeedConfig *speed 0;
    enum qvzvd__EnetPortTrunkingModeConfig *trunkingMode 0;
    enum qvzvd__EnetPortDuplexModeConfig *duplexMode 0;
    struct soap *soap;
};
// At least one address is required, so a caller without addresses leaves the pointer to this class
// null instead of sending it empty.
class qvzvd__ArrayOfHwAddress
{ public:
    std::vector<std::string> address 1;
    struct soap *soap;
};
// One tagged network on a server link: the id of the network and the VLAN number the server uses
// for it.
class qvzvd__vNetVlanPair
{ public:
    std::string networkId 1;
    int vlanId 1;
    struct soap *soap;
};
// One untagged network and any number of tagged ones. Both namespaces use this through
// qvzvd__SharedServerDownlinks.
class qvzvd__ArrayOfvNetVlanPairs
{ public:
    std::string untaggedNetworkId 1;
    std::vector<qvzvd__vNetVlanPair*> vNetVlanPairs 0;
    struct soap *soap;
};
// Describes a server link that carries several networks. linkedSusId is optional, while the list
// of networks is required.
class qvzvd__SharedServerDownlinks
{ public:
    std::string linkedSusId 0 = "";
    qvzvd__ArrayOfvNetVlanPairs *sharedNetworks 1;
    struct soap *soap;
};
// networkID is required even when multipleNetworks is given. A reader should look at
// multipleNetworks first and take networkID when that is null.
class qvzvd__EnetZvProfileConnectionConfig
{ public:
    int portNumber 1;
    std::string networkID 1;
    enum qvzvd__PxeBootSetting pxeSetting 1;
    enum qvzvd__HwAddressAssignmentType enetHwAddressAssignmentType 1;
    qvzvd__ArrayOfHwAddress *macs 0;
    qvzvd__SharedServerDownlinks *multipleNetworks 0;
    struct soap *soap;
};
// Here full_list defaults to true, as in the FC and iSCSI connection arrays, while the other
// arrays with this flag default to false. A connection left out of the list is therefore not
// simply ignored.
class qvzvd__ArrayOfEnetZvProfileConnectionConfig
{ public:
    bool full_list 0 = true;
    std::vector<qvzvd__EnetZvProfileConnectionConfig*> connection 0;
    struct soap *soap;
};
// All members are pointers, so a profile config can state just the parts that matter. A null list
// of connections is different from a list without entries, more so since full_list defaults to
// true.
class qvzvd__ServerZvProfileConfig
{ public:
    std::string *id 0;
    std::string *displayName 0;
    std::string *serverBayId 0;
    qvzvd__ArrayOfEnetZvProfileConnectionConfig *enetConnections 0;
    qvzvd__ArrayOfFcZvProfileConnectionConfig *fcConnections 0;
    std::string *ulmData 0;
    struct soap *soap;
};
class qvzvd__ArrayOfServerZvProfileConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__ServerZvProfileConfig*> profile 0;
    struct soap *soap;
};
// Single boot members and a list of boot targets exist together, as in the qvzvm class. Both lists
// must have at least one entry here, up to 8 targets and 17 initiators.
class qvzvd__FcZvProfileConnectionConfig
{ public:
    int portNumber 1;
    std::string fabricID 1;
    int connectionBay 1;
    enum qvzvd__FcPortSpeedConfig opSpeed 1;
    enum qvzvd__FcBootPriorityModeConfig bootPriority 1;
    std::string bootPortWWN 1;
    // An int, while qvzvd__FcBootTargetConfig has the same thing as optional text. Converting from
    // there can fail for a text that is no number.
    int bootLun 1;
    enum qvzvd__HwAddressAssignmentType fcHwAddressAssignmentType 1;
    // Goes with the assignment type above it: needed for EXTERNALLY_DEFINED, otherwise null. When
    // present it must have an address.
    qvzvd__ArrayOfHwAddress *wwns 0;
    std::vector<qvzvd__FcBootTargetConfig*> bootTargetConfigs 1:8;
    std::vector<qvzvd__FcInitiatorConfig*> initiatorConfigs 1:17;
    enum qvzvd__FcTopology *topology 0;
    struct soap *soap;
};
// full_list is true unless sent otherwise, so a shortened list speaks for all FC connections of
// the profile.
class qvzvd__ArrayOfFcZvProfileConnectionConfig
{ public:
    bool full_list 0 = true;
    std::vector<qvzvd__FcZvProfileConnectionConfig*> connection 0;
    struct soap *soap;
};
// One log target. All members are required, so a disabled target still needs a host and port;
// enable switches it without losing its settings.
class qvzvd__RemoteLogConfig
{ public:
    int index 1;
    std::string host 1;
    // Text, not an enum, so the interface does not limit its values. It belongs to host, whose
    // form it describes.
    std::string addressType 1;
    enum qvzvd__Transport transport 1;
    int port 1;
    enum qvzvd__Security security 1;
    enum qvzvd__LogSeverity severity 1;
    enum qvzvd__TimeFormat timeformat 1;
    bool enable 1;
    struct soap *soap;
};
// Entries carry an index of their own. Use that, and not the position in the vector, to refer to a
// target.
class qvzvd__ArrayOfRemoteLogConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__RemoteLogConfig*> destinations 0;
    struct soap *soap;
};
class qvzvd__CommonIOModuleConfig
{ public:
    std::string guid 1;
    std::string hostname 1;
    struct soap *soap;
};
class qvzvd__ArrayOfCommonIOModuleConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__CommonIOModuleConfig*> configs 0;
    struct soap *soap;
};
// Settings that belong to one particular domain, such as name and addresses, kept apart from the
// base configuration. All are pointers, so a request can carry just what is to change.
class qvzvd__CommonUniqueConfig
{ public:
    std::string *ulmData 0;
    std::string *name 0;
    bool *staticIpAddressEnabled 0;
    std::string *staticIpAddress 0;
    std::string *staticIpMask 0;
    std::string *staticIpRoute 0;
    qvzvd__ArrayOfRemoteLogConfig *remotelogtargets 0;
    qvzvd__ArrayOfCommonIOModuleConfig *commonIOModuleConfigs 0;
    bool *zvemOffline 0;
    // The IPv6 group mirrors the IPv4 one, except that the mask is replaced by a prefix length
    // given as a number.
    bool *staticIpv6AddressEnabled 0;
    std::string *staticIpv6Address 0;
    int *staticIpv6AddressPrefixLen 0;
    std::string *staticIpv6Route 0;
    struct soap *soap;
};
// Three sections for common, Ethernet and FC data, each optional. setZvUniqueConfiguration sends
// this, and getZvUniqueConfiguration returns it.
class qvzvd__DomainUniqueConfig
{ public:
    std::string *version 0;
    qvzvd__CommonUniqueConfig *commonUniqueConfig 0;
    qvzvd__EnetCommonUniqueConfig *enetUniqueConfig 0;
    qvzvd__FcCommonUniqueConfig *fcUniqueConfig 0;
    struct soap *soap;
};
class qvzvd__TrapConfig
{ public:
    std::string ipAddress 1;
    std::string community 1;
    struct soap *soap;
};
class qvzvd__ArrayOfTrapConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__TrapConfig*> trap 0;
    struct soap *soap;
};
// Serves Ethernet and FC alike. It has a read community but none for writing, unlike
// qvzvm__snmpInfo.
class qvzvd__SnmpConfig
{ public:
    bool *enabled 0;
    std::string *sysContact 0;
    std::string *roCommunity 0;
    qvzvd__ArrayOfTrapConfig *traps 0;
    struct soap *soap;
};
class qvzvd__ArrayOfSharedEnetNetworkConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__SharedEnetNetworkConfig*> enetNetwork 0;
    struct soap *soap;
};
class qvzvd__ArrayOfEnetNetworkConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__EnetNetworkConfig*> enetNetwork 0;
    struct soap *soap;
};
// start and end are required, also for a predefined pool. poolID is a pointer, since a new pool
// has no number yet.
class qvzvd__HwAddressPool
{ public:
    enum qvzvd__HwAddressPoolType poolType 1;
    std::string start 1;
    std::string end 1;
    int *poolID 0;
    struct soap *soap;
};
class qvzvd__ArrayOfHwAddressPool
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__HwAddressPool*> hwAddressPool 0;
    struct soap *soap;
};
// The four sections of a complete configuration, each optional. They match the four show flags of
// getZvXmlDomainConfiguration: base, unique, profiles and users.
class qvzvd__DomainConfig
{ public:
    qvzvd__DomainBaseConfig *baseConfig 0;
    qvzvd__DomainUniqueConfig *uniqueConfig 0;
    qvzvd__DomainProfilesConfig *profilesConfig 0;
    qvzvd__DomainUsersConfig *usersConfig 0;
    struct soap *soap;
};
// version is required and sits in each section, so a section can be stored or sent by itself.
class qvzvd__DomainProfilesConfig
{ public:
    std::string version 1;
    qvzvd__ArrayOfServerZvProfileConfig *profiles 0;
    struct soap *soap;
};
class qvzvd__DomainUsersConfig
{ public:
    std::string version 1;
    qvzvd__ArrayOfUserConfig *users 0;
    struct soap *soap;
};
// The shareable part of a configuration: networks, uplink sets, fabrics and access rules, without
// the addresses and names that belong to one domain. Null sections are simply not stated.
class qvzvd__DomainBaseConfig
{ public:
    std::string version 1;
    // ioSignature describes the module layout by its name; the status list has an error for a
    // signature that does not match. It is optional, so its absence has to be handled.
    std::string *ioSignature 0;
    qvzvd__DomainCommonConfig *domainCommonConfig 0;
    qvzvd__EnetCommonConfig *enetCommonConfig 0;
    qvzvd__FcCommonConfig *fcCommonConfig 0;
    qvzvd__AccessConfig *accessConfig 0;
    qvzvd__ArrayOfEnetUplinkSetConfig *uplinkSets 0;
    // Shared networks refer to an uplink set by id, so the sets they name have to be in this
    // configuration or exist already.
    qvzvd__ArrayOfSharedEnetNetworkConfig *sharedNetworks 0;
    qvzvd__ArrayOfEnetNetworkConfig *networks 0;
    qvzvd__ArrayOfFcFabricConfig *fabrics 0;
    struct soap *soap;
};
// Three fixed search contexts, all required. The port is an int, so its range has to be checked by
// the caller, for the type does not stop at 65535.
class qvzvd__LDAPConfig
{ public:
    bool ldapEnabled 1;
    bool ntAccountMatching 1;
    bool useSchemaExt 1;
    std::string targetDN 1;
    std::string ldapHost 1;
    int ldapPort 1;
    std::string searchContext1 1;
    std::string searchContext2 1;
    std::string searchContext3 1;
    struct soap *soap;
};
// The main and the backup server have the same four settings. All are required, so a setup without
// backup still sends the backup members.
class qvzvd__RADIUSConfig
{ public:
    bool radiusEnabled 1;
    std::string radiusHost 1;
    int radiusPort 1;
    std::string radiusSecret 1;
    int radiusTimeout 1;
    std::string radiusBackupHost 1;
    int radiusBackupPort 1;
    std::string radiusBackupSecret 1;
    int radiusBackupTimeout 1;
    struct soap *soap;
};
// Has the shape of the RADIUS class plus a switch for logging. Member names carry the protocol as
// prefix, so the two need separate code to fill.
class qvzvd__TACACSConfig
{ public:
    bool tacacsEnabled 1;
    std::string tacacsHost 1;
    int tacacsPort 1;
    std::string tacacsSecret 1;
    int tacacsTimeout 1;
    std::string tacacsBackupHost 1;
    int tacacsBackupPort 1;
    std::string tacacsBackupSecret 1;
    int tacacsBackupTimeout 1;
    bool tacacsLoggingEnabled 1;
    struct soap *soap;
};
// groupName is the key: modifyLDAPGroup takes a whole group, removeLDAPGroup the name alone.
class qvzvd__LDAPGroup
{ public:
    std::string groupName 1;
    std::string groupDescription 1;
    qvzvd__UserAccessPermissions *permissions 1;
    struct soap *soap;
};
class qvzvd__ArrayOfLDAPGroups
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__LDAPGroup*> group 0;
    struct soap *soap;
};
// isEnabled reads as false when missing, so an operation has to be enabled explicitly.
class qvzvd__OperationConfig
{ public:
    enum qvzvd__OperationType operationType 1;
    bool isEnabled 0 = false;
    struct soap *soap;
};
class qvzvd__ArrayOfOperationConfig
{ public:
    std::vector<qvzvd__OperationConfig*> operationList 0;
    struct soap *soap;
};
// One role with its list of operations. The list is optional, and null says that nothing was
// stated about the role's operations.
class qvzvd__RoleOperationConfig
{ public:
    enum qvzvd__RoleType roleType 1;
    qvzvd__ArrayOfOperationConfig *operationList 0;
    struct soap *soap;
};
class qvzvd__ArrayOfRoleOperationConfigs
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__RoleOperationConfig*> operationCfgList 0;
    struct soap *soap;
};
// At most 6 entries by the mark 0:6. Each entry names a role by text, not by qvzvd__RoleType.
class qvzvd__ArrayOfRoleConfigs
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__RoleConfig*> config 0:6;
    struct soap *soap;
};
class qvzvd__ArrayOfRADIUSGroups
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__RADIUSGroup*> group 0;
    struct soap *soap;
};
// Member for member the same as an LDAP group, but a type of its own, so group lists of the two
// services cannot be mixed up.
class qvzvd__RADIUSGroup
{ public:
    std::string groupName 1;
    std::string groupDescription 1;
    qvzvd__UserAccessPermissions *permissions 1;
    struct soap *soap;
};
// minimumLength is sent even when enabled is false, so read the switch first.
class qvzvd__StrongPasswordConfig
{ public:
    bool enabled 1;
    int minimumLength 1;
    struct soap *soap;
};
// order is a string although it speaks of a sequence; the type does not promise a number.
class qvzvd__RoleConfig
{ public:
    std::string roleName 1;
    std::string order 1;
    struct soap *soap;
};
// Certificates as text, stored by value in the vector. No entry can be null.
class qvzvd__ArrayOfCertificateConfig
{ public:
    bool full_list 0 = false;
    std::vector<std::string> cert 0;
    struct soap *soap;
};
// Everything about logging in: three remote services, their groups, roles and the password rule.
// Each part is optional, which lets one service be changed without repeating the others.
class qvzvd__AccessConfig
{ public:
    qvzvd__LDAPConfig *ldapCfg 0;
    qvzvd__RADIUSConfig *radiusCfg 0;
    qvzvd__TACACSConfig *tacacsCfg 0;
    qvzvd__ArrayOfRoleConfigs *roleCfgs 0;
    qvzvd__ArrayOfLDAPGroups *ldapGroups 0;
    qvzvd__ArrayOfRADIUSGroups *radiusGroups 0;
    // A pointer, so leaving it out does not switch local users off. Writing through a null pointer
    // is the mistake to avoid when filling this class.
    bool *localUsersEnabled 0;
    enum qvzvd__PrimaryLoginMethod *primaryLoginMethod 0;
    qvzvd__ArrayOfCertificateConfig *ldapCerts 0;
    enum qvzvd__SSLStrength *sslStrength 0;
    qvzvd__StrongPasswordConfig *strongPasswordCfg 0;
    qvzvd__ArrayOfRoleOperationConfigs *roleOperations 0;
    struct soap *soap;
};
// Has one member more than the qvzvm event: containerId, the object in which the changed one lies.
// Members come in another order too.
class qvzvd__ZvEvent
{ public:
    std::string objectId 1;
    std::string id 1;
    enum qvzvd__ZvEventChangeType changeType 1;
    enum qvzvd__ZvObjectType targetType 1;
    std::string containerId 1;
    struct soap *soap;
};
class qvzvd__ArrayOfZvEvents
{ public:
    std::vector<qvzvd__ZvEvent*> event 0;
    struct soap *soap;
};
// Shows the server port with the module port it leads to and the connection and network configured
// on it. All are required, so an unconnected port has no null to test.
class qvzvd__EnetServerPort
{ public:
    int portNumber 1;
    std::string model 1;
    enum qvzvd__ServerPortAdapterLocation adapterLocation 1;
    std::string ioModulePortId 1;
    int ioModuleBay 1;
    int ioModulePort 1;
    std::string enetZvProfileConnectionID 1;
    std::string networkID 1;
    struct soap *soap;
};
class qvzvd__ArrayOfEnetServerPort
{ public:
    std::vector<qvzvd__EnetServerPort*> port 0;
    struct soap *soap;
};
// Same shape as the Ethernet port, with a fabric in place of the network.
class qvzvd__FcServerPort
{ public:
    int portNumber 1;
    std::string model 1;
    enum qvzvd__ServerPortAdapterLocation adapterLocation 1;
    std::string ioModulePortId 1;
    int ioModuleBay 1;
    int ioModulePort 1;
    std::string fcZvProfileConnectionID 1;
    std::string fabricID 1;
    struct soap *soap;
};
class qvzvd__ArrayOfFcServerPort
{ public:
    std::vector<qvzvd__FcServerPort*> port 0;
    struct soap *soap;
};
// Joins bay, server and profile by their ids, which makes it the short way to see what is assigned
// where. The objects themselves come from other lists.
class qvzvd__DeviceBay
{ public:
    std::string id 1;
    std::string enclosureId 1;
    std::string physicalServerId 1;
    std::string profileId 1;
    int bay 1;
    bool supportsProfiles 1;
    bool requiresPwrOff 1;
    std::string productName 1;
    // Text here and an enum in the qvzvm classes. Compare strings, and do not expect the values of
    // qvzvm__Power.
    std::string powerState 1;
    enum qvzvd__BwReportedDeviceStatus bwReportedStatus 1;
    struct soap *soap;
};
// Shows the real and the virtual identity side by side: serialNumber with virtualSerialNumber,
// uuid with virtualUuid. Use the real pair to recognise the hardware.
class qvzvd__PhysicalServer
{ public:
    std::string id 1;
    int version 1;
    xsd__byte bay 1;
    xsd__byte width 1;
    xsd__byte height 1;
    std::string productName 1;
    std::string partNumber 1;
    std::string serialNumber 1;
    std::string virtualSerialNumber 1;
    std::string serverName 1;
    std::string osName 1;
    std::string assetTag 1;
    std::string romVersion 1;
    xsd__byte numOfCpus 1;
    int memory 1;
    std::string powerState 1;
    std::string uid 1;
    enum qvzvd__BwReportedDeviceStatus bwReportedStatus 1;
    std::string uuid 1;
    std::string virtualUuid 1;
    bool supportsProfiles 1;
    bool requiresPwrOff 1;
    // Optional lists, so a query of little depth may come back without ports. Null does not mean
    // that the server has none.
    qvzvd__ArrayOfEnetServerPort *enetPorts 0;
    qvzvd__ArrayOfFcServerPort *fcPorts 0;
    struct soap *soap;
};
class qvzvd__ArrayOfPhysicalServer
{ public:
    std::vector<qvzvd__PhysicalServer*> server 0;
    struct soap *soap;
};
// Half of the members are required identity and bay data, the rest optional pointers. Even the
// states are pointers here, so test them before reading.
class qvzvd__Enclosure
{ public:
    std::string id 1;
    std::string name 1;
    std::string uuid 1;
    std::string serialNumber 1;
    int numberOfDeviceBays 1;
    int numberOfIoBays 1;
    bool doubleDenseDeviceBaysInUse 1;
    bool supportsDoubleDenseDeviceBays 1;
    bool singleDenseDeviceBaysInUse 1;
    bool removable 1;
    std::string inUseById 1;
    std::string *bwIp1 0;
    std::string *bwIp2 0;
    enum qvzvd__OperationalStatus *overallStatus 0;
    enum qvzvd__OperationalStatus *zvOperationalStatus 0;
    std::string *productPartNumber 0;
    std::string *productName 0;
    std::string *productAssetTag 0;
    std::string *productManufacturer 0;
    std::string *chassisSparePartNumber 0;
    std::string *timeZone 0;
    std::string *rackName 0;
    enum qvzvd__ImportStatus *importStatus 0;
    enum qvzvd__BwReportedDeviceStatus *bwReportedStatus 0;
    enum qvzvd__CommStatus *commStatus 0;
    enum qvzvd__ManagedStatus *managedStatus 0;
    // The module lists are optional, unlike in the qvzvm enclosure, and servers are not nested at
    // all; they come in a list of their own.
    qvzvd__ArrayOfEnetZvModuleG1 *enetZvModuleG1s 0;
    qvzvd__ArrayOfFcZvModuleG1 *fcZvModuleG1s 0;
    qvzvd__ArrayOfUnknownModule *unknownModules 0;
    std::string *ipv6Bw1 0;
    std::string *ipv6Bw2 0;
    struct soap *soap;
};
class qvzvd__ArrayOfEnclosure
{ public:
    std::vector<qvzvd__Enclosure*> enclosure 0;
    struct soap *soap;
};
class qvzvd__ArrayOfDeviceBay
{ public:
    std::vector<qvzvd__DeviceBay*> bay 0;
    struct soap *soap;
};
// One line of a configuration report: the object, what was done and how it went. Most set
// operations of this namespace return a list of these, so a call that succeeded can still contain
// failed entries.
class qvzvd__ConfigurationObjectStatus
{ public:
    std::string id 1;
    std::string name 1;
    enum qvzvd__ObjectType type 1;
    std::string changeDescription 1;
    // Action and Status are written with a capital, unlike their neighbours, and the element names
    // follow. Status is the one to test for success.
    enum qvzvd__XMLConfigurationObjectChangeAction Action 1;
    enum qvzvd__XMLConfigurationObjectChangeStatus Status 1;
    // The two target pairs are optional and name other objects involved in an error. Id and type
    // belong together, so check both pointers.
    std::string *errorTargetId 0;
    enum qvzvd__ObjectType *errorTargetType 0;
    std::string *alternateTargetId 0;
    enum qvzvd__ObjectType *alternateTargetType 0;
    struct soap *soap;
};
// An empty list means that there was nothing to report. Walk the whole list, since the entries
// have their own results.
class qvzvd__ArrayOfConfigurationObjectStatus
{ public:
    std::vector<qvzvd__ConfigurationObjectStatus*> objectStatus 0;
    struct soap *soap;
};
class qvzvd__ArrayOfObjectId
{ public:
    std::vector<std::string> id 0;
    struct soap *soap;
};
// User and time of the last change, both text. Compare the timestamp for equality to notice a
// change; its format is not fixed by this class.
class qvzvd__LastConfigurationUpdate
{ public:
    std::string lastConfigurationUpdateUser 1;
    std::string lastConfigurationUpdateTimestamp 1;
    struct soap *soap;
};
// Small enough to be polled: state, last change and the optional signature. A changed timestamp is
// the signal for reading more.
class qvzvd__DomainStatus
{ public:
    enum qvzvd__EnhancedDomainConfigurationState enhancedDomainConfigurationState 1;
    qvzvd__LastConfigurationUpdate *lastConfigurationUpdate 1;
    std::string *ioSignature 0;
    struct soap *soap;
};
// The qvzvd twin of qvzvm__userPermissions. User info of the external manager and the RADIUS and
// TACACS tests use it.
class qvzvd__userPermissions
{ public:
    bool domainAdministrator 1;
    bool networkAdministrator 1;
    bool storageAdministrator 1;
    bool serverAdministrator 1;
    struct soap *soap;
};
// The same members as qvzvm__userInfo with the permissions of this namespace. External manager
// requests take this one, requests for ordinary users the other.
class qvzvd__userInfo
{ public:
    std::string username 1;
    std::string fullname 1;
    std::string contactInfo 1;
    bool isEnabled 1;
    qvzvd__userPermissions *permissions 1;
    struct soap *soap;
};
// Refers to a storage volume and a stored login by ids, so no password appears here.
class qvzvd__iSCSIBootVolConfig
{ public:
    std::string volumeID 1;
    std::string volumeName 1;
    std::string stgMgmtCredId 1;
    struct soap *soap;
};
// port is an unsigned int, which rules out negative numbers but not those above 65535.
class qvzvd__NetworkAddress
{ public:
    std::string ipAddress 1;
    unsigned int port 1;
    struct soap *soap;
};
// The alternate target may be null, in which case there is a single path.
class qvzvd__TargetNetworkAddress
{ public:
    qvzvd__NetworkAddress *primaryTarget 1;
    qvzvd__NetworkAddress *alternateTarget 0;
    struct soap *soap;
};
// With NONE, the default, the four credentials can stay null. The mutual pair is for the case in
// which the target proves its identity as well.
class qvzvd__AuthenticationConfig
{ public:
    enum qvzvd__AuthenticationMethod method 0 = qvzvd__AuthenticationMethod__NONE;
    std::string *chapUsername 0;
    std::string *chapSecret 0;
    std::string *mutualChapSecret 0;
    std::string *mutualChapUsername 0;
    struct soap *soap;
};
// With dhcpEnabled false, which is also the default, the target's name and address have to be
// given here. All of them are optional pointers, so the class itself does not insist on it.
class qvzvd__iSCSIBootConfig
{ public:
    bool dhcpEnabled 0 = false;
    std::string *dhcpVendorID 0;
    std::string *initiatorName 0;
    std::string *targetName 0;
    qvzvd__TargetNetworkAddress *targetAddress 0;
    std::string *bootLun 0;
    struct soap *soap;
};
// The addresses go with dhcpEnabled false. vlanID is a pointer, so no VLAN can be told from VLAN
// 0.
class qvzvd__iSCSIInitiatorConfig
{ public:
    bool dhcpEnabled 0 = false;
    std::string *ipAddress 0;
    std::string *netMask 0;
    std::string *gateway 0;
    int *vlanID 0;
    struct soap *soap;
};
// Three required parts: who starts, where to boot from and how to log in. The connection holds
// this class by an optional pointer, so a connection without boot needs none of it.
class qvzvd__iSCSIBootParam
{ public:
    qvzvd__iSCSIInitiatorConfig *initiatorConfig 1;
    qvzvd__iSCSIBootConfig *bootConfig 1;
    qvzvd__AuthenticationConfig *authConfig 1;
    struct soap *soap;
};
// An Ethernet connection with boot data for iSCSI. The speed members are pointers without defaults
// here, where the qvzvm Ethernet config fills in PREFERRED and 1000.
class qvzvd__iSCSIZvProfileConnectionConfig
{ public:
    int portNumber 1;
    std::string networkID 1;
    enum qvzvd__HwAddressAssignmentType enetHwAddressAssignmentType 1;
    qvzvd__ArrayOfHwAddress *macs 0;
    enum qvzvd__ProfileConnectionSpeedType *profileConnectionSpeedType 0;
    int *minimumPortSpeed 0;
    int *maximumPortSpeed 0;
    // A boot priority and no bool, in spite of its name. DISABLED is 0 and the default; the other
    // three values are different ways of being enabled.
    enum qvzvd__BootPriorityModeConfig bootEnabled 0 = qvzvd__BootPriorityModeConfig__DISABLED;
    qvzvd__iSCSIBootParam *bootParam 0;
    qvzvd__iSCSIBootVolConfig *bootVolConfig 0;
    std::string *ulmBootVolConfig 0;
    struct soap *soap;
};
// Together with the FC and Ethernet config arrays this is the third whose full_list is true when
// missing.
class qvzvd__ArrayOfiSCSIZvProfileConnectionConfig
{ public:
    bool full_list 0 = true;
    std::vector<qvzvd__iSCSIZvProfileConnectionConfig*> connection 0;
    struct soap *soap;
};
// Where an FC connection lands: adapter slot, port and module bay. The port is a plain number
// here, while the Ethernet mapping uses enums and a virtual NIC number.
class qvzvd__FcPhysicalPortMapping
{ public:
    enum qvzvd__ServerPortAdapterLocation mezz 1;
    int port 1;
    int ioBay 1;
    struct soap *soap;
};
class qvzvd__ArrayOfFCoEZvProfileConnection
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FCoEZvProfileConnection*> connection 0;
    struct soap *soap;
};
// Configuration and outcome in one object, as for the other connection kinds of this namespace.
// allocatedPortSpeed is null when no speed was reported.
class qvzvd__iSCSIZvProfileConnection
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__iSCSIZvProfileConnectionConfig *configuration 1;
    std::string serverPortId 1;
    std::string ioModuleDownlinkPortId 1;
    int *allocatedPortSpeed 0;
    qvzvd__PhysicalPortMapping *physicalPortMapping 0;
    struct soap *soap;
};
class qvzvd__ArrayOfiSCSIZvProfileConnection
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__iSCSIZvProfileConnection*> connection 0;
    struct soap *soap;
};
// Both members are optional text, so an entry can exist without a target. The lists of these
// require at least one entry, which may be such an empty one.
class qvzvd__FcBootTargetConfig
{ public:
    std::string *targetPortWWN 0;
    std::string *targetLUN 0;
    struct soap *soap;
};
// loginEnabled is a pointer, so that nothing said differs from switched off.
class qvzvd__FcInitiatorConfig
{ public:
    std::string *wwnnAddress 0;
    std::string *wwpnAddress 0;
    bool *loginEnabled 0;
    std::string *sanId 0;
    struct soap *soap;
};
// Matches an initiator config by its addresses and adds the login state. fabricName is optional,
// as there may be no fabric yet.
class qvzvd__FcInitiatorStatus
{ public:
    std::string *wwnnAddress 0;
    std::string *wwpnAddress 0;
    enum qvzvd__LoginStatus *loginStatus 0;
    std::string *fabricName 0;
    struct soap *soap;
};
// An FC connection over an Ethernet port, hence two assignment types, one for MACs and one for
// WWNs. There is a list for external MACs, while WWNs come with the initiator configs.
class qvzvd__FCoEZvProfileConnectionConfig
{ public:
    int portNumber 1;
    std::string fabricID 1;
    int connectionBay 1;
    enum qvzvd__FCoEProfileConnectionSpeedType *profileConnectionSpeedType 0;
    // Goes with the PRE_DEFINED speed type; minimum and maximum go with CUSTOM. The type and all
    // three speeds are pointers, so test before reading.
    enum qvzvd__FCoEPreDefinedPortSpeed *preDefinedPortSpeed 0;
    int *minimumPortSpeed 0;
    int *maximumPortSpeed 0;
    enum qvzvd__FcBootPriorityModeConfig bootPriority 0 = qvzvd__FcBootPriorityModeConfig__DISABLED;
    std::vector<qvzvd__FcBootTargetConfig*> bootTargetConfigs 1:8;
    std::vector<qvzvd__FcInitiatorConfig*> initiatorConfigs 1:17;
    enum qvzvd__HwAddressAssignmentType enetHwAddressAssignmentType 1;
    enum qvzvd__HwAddressAssignmentType fcHwAddressAssignmentType 1;
    qvzvd__ArrayOfHwAddress *macs 0;
    // Defaults to 1. The limits of the two lists above, 1 to 8 targets and 1 to 17 initiators, are
    // those of the plain FC connection.
    int portPriority 0 = 1;
    struct soap *soap;
};
// bSideIoBay comes last here and first in the FC connection. Element order follows the members, so
// the two messages differ in layout.
class qvzvd__FCoEZvProfileConnection
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__FCoEZvProfileConnectionConfig *configuration 1;
    std::string serverPortId 1;
    std::string ioModuleDownlinkPortId 1;
    int *allocatedPortSpeed 0;
    qvzvd__PhysicalPortMapping *physicalPortMapping 0;
    int *deviceBay 0;
    int bSideIoBay 0 = 0;
    struct soap *soap;
};
// In addition to the downlink this names the uplink port as well, which the Ethernet, iSCSI and
// FCoE connections do not.
class qvzvd__FcZvProfileConnection
{ public:
    int bSideIoBay 0 = 0;
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__FcZvProfileConnectionConfig *configuration 1;
    std::string serverPortId 1;
    std::string ioModuleDownlinkPortId 1;
    std::string ioModuleUplinkPortId 1;
    qvzvd__FcPhysicalPortMapping *physicalPortMapping 0;
    int *deviceBay 0;
    struct soap *soap;
};
class qvzvd__ArrayOfFcZvProfileConnection
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcZvProfileConnection*> connection 0;
    struct soap *soap;
};
// enetStatus is the state of the network, apart from the connection's own states in commonAttrs. A
// sound connection on a failed network shows up as a difference between the two.
class qvzvd__EnetZvProfileConnection
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__EnetZvProfileConnectionConfig *configuration 1;
    enum qvzvd__OperationalStatus enetStatus 1;
    std::string serverPortId 1;
    std::string ioModuleDownlinkPortId 1;
    int *allocatedPortSpeed 0;
    qvzvd__PhysicalPortMapping *physicalPortMapping 0;
    int *deviceBay 0;
    struct soap *soap;
};
class qvzvd__ArrayOfEnetZvProfileConnection
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__EnetZvProfileConnection*> connection 0;
    struct soap *soap;
};
// The configuration holds the connections as asked for, the four lists the connections with their
// outcome. iSCSI and FCoE appear only in these lists, since the profile config has no place for
// them.
class qvzvd__ServerZvProfile
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__ServerZvProfileConfig *configuration 1;
    qvzvd__ArrayOfEnetZvProfileConnection *enetConnections 0;
    qvzvd__ArrayOfFcZvProfileConnection *fcConnections 0;
    qvzvd__ArrayOfiSCSIZvProfileConnection *iSCSIConnections 0;
    qvzvd__ArrayOfFCoEZvProfileConnection *fcoeConnections 0;
    // Null while no server is tied to the profile, so this also answers whether the profile is in
    // use.
    std::string *serverId 0;
    struct soap *soap;
};
class qvzvd__ArrayOfServerZvProfile
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__ServerZvProfile*> profile 0;
    struct soap *soap;
};
// hasProfiles shows whether a group is in use, so look at it before deleting one.
class qvzvd__NetworkAccessGroup
{ public:
    qvzvd__NetworkAccessGroupConfig *config 1;
    bool hasProfiles 1;
    struct soap *soap;
};
class qvzvd__ArrayOfNetworkAccessGroup
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__NetworkAccessGroup*> networkAccessGroup 0;
    struct soap *soap;
};
// Both members can be null. The order is name, then id, contrary to most classes of this
// interface.
class qvzvd__NetworkAccessGroupConfig
{ public:
    std::string *name 0;
    std::string *id 0;
    struct soap *soap;
};
class qvzvd__ArrayOfNetworkAccessGroupConfig
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__NetworkAccessGroupConfig*> networkAccessGroupConfig 0;
    struct soap *soap;
};
// What the manager allows, not what is set. The three lock flags have the same defaults as in
// qvzvm__EnetNetworkCollectionStatus: mapping free, the other two locked.
class qvzvd__EnetNetworkInformation
{ public:
    bool vlanMappingControlLocked 0 = false;
    bool vlanTunnelingControlLocked 0 = true;
    bool forceVidMappingControlLocked 0 = true;
    // Null when the manager does not know the feature. Treat that like false, and
    // maxNetsPerEnetConnection below as unknown.
    bool *expandedVlanCapacitySupported 0;
    int *maxNetsPerEnetConnection 0;
    struct soap *soap;
};
// Chooses the source of virtual serial numbers in the same three-part way as the MAC and WWN
// settings.
class qvzvd__VirtualIdSettings
{ public:
    qvzvd__ArrayOfHwAddressPool *vSNUserDefinedHwAddressPools 0;
    enum qvzvd__HwAddressPoolType *vSNHwAddressPoolType 0;
    int *vSNHwAddressPoolId 0;
    struct soap *soap;
};
class qvzvd__ProfileUniqueConfig
{ public:
    qvzvd__VirtualIdSettings *virtualIdSettings 0;
    struct soap *soap;
};
// Puts the settings next to the pools that are built in. User-defined pools are inside the
// settings, so a full choice list needs both.
class qvzvd__ProfileUniqueInformation
{ public:
    qvzvd__ProfileUniqueConfig *profileUniqueConfig 0;
    qvzvd__ArrayOfHwAddressPool *vsnInternalDefinedHwAddressPools 0;
    struct soap *soap;
};
class qvzvd__FcUniqueInformation
{ public:
    qvzvd__FcCommonUniqueConfig *fcUniqueConfig 0;
    qvzvd__ArrayOfHwAddressPool *fcInternalDefinedHwAddressPools 0;
    struct soap *soap;
};
class qvzvd__EnetUniqueInformation
{ public:
    qvzvd__EnetCommonUniqueConfig *enetUniqueConfig 0;
    qvzvd__ArrayOfHwAddressPool *enetInternalDefinedHwAddressPools 0;
    struct soap *soap;
};
// Three branches for Ethernet, FC and profiles. Each matches one show flag of showManagedObjects
// and is null when its flag was not set.
class qvzvd__DomainUniqueInformation
{ public:
    qvzvd__EnetUniqueInformation *enetUniqueInformation 0;
    qvzvd__FcUniqueInformation *fcUniqueInformation 0;
    qvzvd__ProfileUniqueInformation *profileUniqueInformation 0;
    struct soap *soap;
};
// Has no list of networks. Shared networks name the set in their own configuration, so collect
// them from there.
class qvzvd__EnetModuleUplinkSet
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__EnetUplinkSetConfig *configuration 1;
    struct soap *soap;
};
class qvzvd__ArrayOfEnetModuleUplinkSet
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__EnetModuleUplinkSet*> uplinkSet 0;
    struct soap *soap;
};
// State shared by both kinds of network. inUseByProfile is a pointer; null says that no profile
// was reported.
class qvzvd__CommonEnetNetworkAttributes
{ public:
    int internalVlanId 1;
    qvzvd__ArrayOfEnetModulePort *downlinkPorts 0;
    std::string *inUseByProfile 0;
    struct soap *soap;
};
// The dedicated network. The shared kind is a separate class with another configuration type, so a
// list of all networks has to be put together from two lists.
class qvzvd__EnetNetwork
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__CommonEnetNetworkAttributes *commonNetworkAttrs 0;
    qvzvd__EnetNetworkConfig *configuration 1;
    qvzvd__ArrayOfObjectId *requiredNags 0;
    struct soap *soap;
};
// logLength and logType are sent beside the text. Rely on the size of logContent for its real
// length.
class qvzvd__TextLogFile
{ public:
    std::string id 1;
    std::string logContent 1;
    int logLength 1;
    std::string logType 1;
    struct soap *soap;
};
// uplinkSetName saves looking up the set, whose id is in the configuration. It is optional, so
// fall back to the id.
class qvzvd__SharedEnetNetwork
{ public:
    qvzvd__CommonLogicalAttributes *commonAttrs 1;
    qvzvd__CommonEnetNetworkAttributes *commonNetworkAttrs 0;
    qvzvd__SharedEnetNetworkConfig *configuration 1;
    std::string *uplinkSetName 0;
    qvzvd__ArrayOfObjectId *requiredNags 0;
    struct soap *soap;
};
class qvzvd__ArrayOfSharedEnetNetwork
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__SharedEnetNetwork*> sharedNetwork 0;
    struct soap *soap;
};
class qvzvd__ArrayOfEnetNetwork
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__EnetNetwork*> network 0;
    struct soap *soap;
};
// Has nothing but the two common parts, as nothing more is known about such a module. Both are
// required pointers.
class qvzvd__UnknownModule
{ public:
    qvzvd__CommonPhysicalAttributes *commonAttrs 1;
    qvzvd__CommonIoModuleAttributes *commonIoModuleAttrs 1;
    struct soap *soap;
};
class qvzvd__ArrayOfUnknownModule
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__UnknownModule*> module 0;
    struct soap *soap;
};
// dccAvailable has three answers; the version is worth reading only for TRUE.
class qvzvd__DccInformation
{ public:
    enum qvzvd__BooleanStatus dccAvailable 1;
    std::string dccVersion 1;
    struct soap *soap;
};
// One state and three reasons, the same four values the qvzvm port statistics carry at their end
// under other names.
class qvzvd__DcBxInformation
{ public:
    enum qvzvd__DCBXStatus opStatusDcbx 1;
    enum qvzvd__DCBXReason dcbxApReason 1;
    enum qvzvd__DCBXReason dcbxPfcReason 1;
    enum qvzvd__DCBXReason dcbxPgReason 1;
    struct soap *soap;
};
// Traces a connection from the adapter slot over port and virtual NIC to the module bay. Both
// namespaces use this class for Ethernet and iSCSI or FCoE ports.
class qvzvd__PhysicalPortMapping
{ public:
    enum qvzvd__ServerPortAdapterLocation mezz 1;
    enum qvzvd__ServerNicPortNumber port 1;
    enum qvzvd__ServerVirtualNicNumber physFunc 1;
    int ioBay 1;
    struct soap *soap;
};
// Pairs a bay with an offset. qvzvd__ArrayOfFcSlices holds two such lists, one for FC and one for
// FCoE.
class qvzvd__BayGroupOrdering
{ public:
    int bay 1;
    int devBayOffset 1;
    struct soap *soap;
};
class qvzvd__ArrayOfBayGroupOrdering
{ public:
    std::vector<qvzvd__BayGroupOrdering*> bayGroupOrdering 0;
    struct soap *soap;
};
// Names its logical ports twice, as ids and as objects, both optional. A reply of little depth may
// have the ids alone.
class qvzvd__FcBayGroup
{ public:
    std::string id 1;
    int bay 1;
    int bSideBay 1;
    qvzvd__CommonPhysicalAttributes *commonAttrs 1;
    qvzvd__ArrayOfObjectId *logicalPortIds 0;
    qvzvd__ArrayOfFcLogicalPort *logicalPorts 0;
    enum qvzvd__FcModuleType *moduleType 0;
    struct soap *soap;
};
// Offers its bay groups as ids and as objects. Resolve the ids against the bayGroups list of the
// same reply when the objects are missing.
class qvzvd__FcSlice
{ public:
    qvzvd__ArrayOfObjectId *fcBayGroupIds 0;
    qvzvd__ArrayOfFcBayGroups *fcBayGroups 0;
    struct soap *soap;
};
// FC data of a module that is primarily an Ethernet one. It is optional there, so null marks a
// module without FC side.
class qvzvd__FcAttributes
{ public:
    enum qvzvd__FcModuleType *moduleType 0;
    std::string moduleWwn 1;
    struct soap *soap;
};
// Common to all three module classes, so display code can work on this part without knowing the
// kind of module. The required members name the module, the pointers describe its present state.
class qvzvd__CommonIoModuleAttributes
{ public:
    std::string fwRev 1;
    int bay 1;
    std::string enclosureId 1;
    std::string enclosureName 1;
    std::string rackName 1;
    std::string partNumber 1;
    std::string productName 1;
    std::string serialNumber 1;
    std::string manufacturer 1;
    std::string sparePartNumber 1;
    std::string *hostname 0;
    std::string *ipaddress 0;
    std::string *urlToMgmt 0;
    bool *isRemovable 0;
    enum qvzvd__IoModuleZvManagerRole *zvManagerRole 0;
    enum qvzvd__BwReportedDeviceStatus *bwReportedStatus 0;
    enum qvzvd__CommStatus *commStatus 0;
    enum qvzvd__LedStatus *uid 0;
    std::string *powerState 0;
    bool *isFipsConfigured 0;
    std::string *ipv6address 0;
    struct soap *soap;
};
// The same four members as qvzvd__CommonLogicalAttributes under another type name; ports and
// modules use this one, networks and profiles the other.
class qvzvd__CommonPhysicalAttributes
{ public:
    std::string id 1;
    enum qvzvd__OperationalStatus overallStatus 1;
    enum qvzvd__OperationalStatus zvOperationalStatus 1;
    enum qvzvd__ManagedStatus managedStatus 1;
    struct soap *soap;
};
// Repeats some members of commonIoModuleAttrs, namely powerState, uid, commStatus and
// bwReportedStatus. They are optional in both places, so look in the second when the first is
// null.
class qvzvd__EnetZvModuleG1
{ public:
    qvzvd__CommonPhysicalAttributes *commonAttrs 1;
    qvzvd__CommonIoModuleAttributes *commonIoModuleAttrs 1;
    // Ports can come as ids, as objects or both. The ids cost little, so a shallow query can bring
    // them without the port lists.
    qvzvd__ArrayOfObjectId *uplinkPortIds 0;
    qvzvd__ArrayOfEnetModulePort *uplinkPorts 0;
    qvzvd__ArrayOfObjectId *downlinkPortIds 0;
    qvzvd__ArrayOfEnetModulePort *downlinkPorts 0;
    std::string *macAddress 0;
    enum qvzvd__BwReportedDeviceStatus *bwReportedStatus 0;
    enum qvzvd__CommStatus *commStatus 0;
    enum qvzvd__LedStatus *uid 0;
    std::string *powerState 0;
    int *dipSwitchSettings 0;
    qvzvd__FcAttributes *fcAttrs 0;
    struct soap *soap;
};
// Differs from the Ethernet module in the port class and in a required WWN. powerState and the
// like are found in the common attributes alone.
class qvzvd__FcZvModuleG1
{ public:
    qvzvd__CommonPhysicalAttributes *commonAttrs 1;
    qvzvd__CommonIoModuleAttributes *commonIoModuleAttrs 1;
    qvzvd__ArrayOfObjectId *uplinkPortIds 0;
    qvzvd__ArrayOfFcModulePort *uplinkPorts 0;
    qvzvd__ArrayOfObjectId *downlinkPortIds 0;
    qvzvd__ArrayOfFcModulePort *downlinkPorts 0;
    std::string moduleWWN 1;
    enum qvzvd__FcModuleType *moduleType 0;
    struct soap *soap;
};
class qvzvd__ArrayOfFcZvModuleG1
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcZvModuleG1*> module 0;
    struct soap *soap;
};
class qvzvd__ArrayOfEnetZvModuleG1
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__EnetZvModuleG1*> module 0;
    struct soap *soap;
};
class qvzvd__ArrayOfFcBayGroups
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcBayGroup*> fcBayGroup 0;
    struct soap *soap;
};
// Carries two orderings beside the slices. They apply to the bay groups as a whole and not to a
// single slice.
class qvzvd__ArrayOfFcSlices
{ public:
    bool full_list 0 = false;
    std::vector<qvzvd__FcSlice*> fcSlice 0;
    qvzvd__ArrayOfBayGroupOrdering *fcBayGroupOrdering 0;
    qvzvd__ArrayOfBayGroupOrdering *fcoeBayGroupOrdering 0;
    struct soap *soap;
};
// The largest port description: settings, place, ties to network, profile and server, and state,
// without a split into parts. Server and uplink ports share it, so some members make sense for one
// kind only.
class qvzvd__EnetModulePort
{ public:
    std::string id 1;
    qvzvd__EnetPortConfig *configuration 1;
    qvzvd__CommonPhysicalAttributes *commonAttrs 1;
    std::string portLabel 1;
    std::string enclosureId 1;
    std::string enclosureName 1;
    int portNumber 1;
    int ioModuleBay 1;
    std::string ioModuleId 1;
    std::string connectorType 1;
    enum qvzvd__EnetModulePortPhysLayer physicalLayer 1;
    qvzvd__PhysicalPortMapping *physicalPortMapping 0;
    // Optional, because a port need not have a partner.
    std::string *pairedPortId 0;
    std::string networkName 1;
    std::string networkId 1;
    std::string profileId 1;
    std::string profileName 1;
    std::string portSetId 1;
    std::string portSetName 1;
    bool portSetShared 1;
    enum qvzvd__LinkStatus linkStatus 1;
    enum qvzvd__PidLedColor *portPidLedColor 0;
    enum qvzvd__DuplexStatus duplexStatus 1;
    enum qvzvd__BooleanStatus iclStatus 1;
    std::string lagId 1;
    std::string supportedSpeeds 1;
    enum qvzvd__LedStatus portUnitId 1;
    std::string physicalServerPortId 1;
    std::string physicalServerId 1;
    int opSpeed 1;
    // A pointer in spite of the mark 1, like remoteChassisId, remotePortId and portMonitorStatus
    // below. Test for null even though the element is expected.
    int *snmpIfIndex 1;
    // Ports below this one, in the same class, so a search through ports has to be recursive.
    qvzvd__ArrayOfEnetModulePort *subPorts 0;
    std::string *macAddress 0;
    std::string *remoteChassisId 1;
    std::string *remotePortId 1;
    enum qvzvd__PortMonitorStatus *portMonitorStatus 1;
    enum qvzvd__PortCapabilityType *portCapability 0;
    // Present for a port that carries FC traffic too; the FC view of the same port is then a
    // complete object of its own.
    qvzvd__FcModulePort *fcoePort 0;
    std::string *fcoeStatistics 0;
    qvzvd__DcBxInformation *dcbxInformation 0;
    qvzvd__DccInformation *dccInformation 0;
    qvzvd__SharedServerDownlinks *multipleNetworks 0;
    struct soap *soap;
};
// Has no full_list flag and calls its element item, unlike the other port arrays of this
// namespace.
class qvzvd__ArrayOfEnetModulePort
{ public:
    std::vector<qvzvd__EnetModulePort*> item 0;
    struct soap *soap;
};
// Flat lists instead of a tree: modules, ports, servers, networks and profiles stand side by side
// and are tied by ids. Each list answers one show flag of the request, and null means that it was
// not asked for or not sent.
class qvzvd__DomainInformation
{ public:
    qvzvd__ArrayOfEnetModulePort *enetModulePorts 0;
    qvzvd__ArrayOfFcModulePort *fcModulePorts 0;
    qvzvd__ArrayOfFcLogicalPort *fcLogicalPorts 0;
    qvzvd__ArrayOfFcFabric *fcFabrics 0;
    qvzvd__ArrayOfFcSlices *fcSlices 0;
    qvzvd__ArrayOfFcBayGroups *fcBayGroups 0;
    qvzvd__ArrayOfDeviceBay *deviceBays 0;
    qvzvd__ArrayOfPhysicalServer *servers 0;
    qvzvd__ArrayOfEnclosure *enclosures 0;
    qvzvd__ArrayOfEnetZvModuleG1 *enetZvModuleG1s 0;
    qvzvd__ArrayOfFcZvModuleG1 *fcZvModuleG1s 0;
    qvzvd__ArrayOfUnknownModule *unknownModules 0;
    qvzvd__ArrayOfServerZvProfile *serverZvProfiles 0;
    qvzvd__ArrayOfSharedEnetNetwork *sharedNetworks 0;
    qvzvd__ArrayOfEnetNetwork *networks 0;
    qvzvd__ArrayOfEnetModuleUplinkSet *uplinkSets 0;
    // A single log in spite of the plural name, so one request brings one log, chosen by
    // logFileName.
    qvzvd__TextLogFile *logFiles 0;
    qvzvd__DomainUniqueInformation *domainUniqueInformation 0;
    qvzvd__EnetNetworkInformation *enetNetworkInformation 0;
    qvzvd__ArrayOfNetworkAccessGroup *networkAccessGroups 0;
    struct soap *soap;
};
// Not a reply element by itself but a part of the showManagedObjects reply, as its missing
// underscore shows. The two info strings are optional.
class qvzvd__InterconnectInformationResponse
{ public:
    std::string id 1;
    enum qvzvd__ZvObjectType idType 1;
    std::string interconnectInfo 0 = "";
    std::string interconnectMACInfo 0 = "";
    struct soap *soap;
};
// Sends the base configuration as an XML text. Objects are matched by id unless matchOnId is set
// to false, which suits a configuration from another domain, where ids differ.
class _qvzvd__setZvXmlBaseConfiguration
{ public:
    std::string xmlConfig 1;
    bool matchOnId 0 = true;
    // Set to true for a trial: by its name the configuration is then checked and not applied, and
    // the reply's list shows what would happen. False is the default, so a plain call changes the
    // domain.
    bool evaluateOnly 0 = false;
    // Taken from the matching get reply, this lets the manager notice that the text was altered.
    // It is a pointer, so null sends none.
    std::string *checksum 0;
    struct soap *soap;
};
// The list has one entry per object. A successful call is not yet a successful configuration, so
// look through the entries for a Status other than SUCCESS.
class _qvzvd__setZvXmlBaseConfigurationResponse
{ public:
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
class _qvzvd__setZvUniqueConfiguration
{ public:
    qvzvd__DomainUniqueConfig *configuration 1;
    struct soap *soap;
};
class _qvzvd__getZvXmlUniqueConfiguration
{ public:
    struct soap *soap;
};
class _qvzvd__getZvXmlUniqueConfigurationResponse
{ public:
    std::string xmlConfig 1;
    struct soap *soap;
};
// matchOnId defaults to false here, the opposite of the base configuration, so profiles are not
// matched by id unless asked. There is neither a trial mode nor a checksum.
class _qvzvd__setZvXmlProfilesConfiguration
{ public:
    std::string xmlConfig 1;
    bool matchOnId 0 = false;
    struct soap *soap;
};
class _qvzvd__setZvXmlProfilesConfigurationResponse
{ public:
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
// Takes the text alone: no matching flag, since this data describes the domain itself and has no
// list of objects to match.
class _qvzvd__setZvXmlUniqueConfiguration
{ public:
    std::string xmlConfig 1;
    struct soap *soap;
};
class _qvzvd__setZvXmlUniqueConfigurationResponse
{ public:
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
class _qvzvd__setZvUniqueConfigurationResponse
{ public:
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
// With no arguments the answer holds all object types, from the default "ALL", and the access
// settings, since that flag defaults to true.
class _qvzvd__getZvXmlBaseConfiguration
{ public:
    std::string objectType 0 = "ALL";
    bool includeAccessConfig 0 = true;
    struct soap *soap;
};
// Keep the checksum together with the text. setZvXmlBaseConfiguration can send it back, and any
// edit of the text makes it invalid.
class _qvzvd__getZvXmlBaseConfigurationResponse
{ public:
    std::string xmlConfig 1;
    std::string checksum 1;
    struct soap *soap;
};
// The four section flags default to false, so at least one must be set to get any content. This
// differs from getZvXmlBaseConfiguration, which returns its section without being told.
class _qvzvd__getZvXmlDomainConfiguration
{ public:
    std::string objectType 0 = "ALL";
    std::string fwMode 0 = "";
    bool showBaseConfig 0 = false;
    bool showUniqueConfig 0 = false;
    bool showProfilesConfig 0 = false;
    bool showUsersConfig 0 = false;
    struct soap *soap;
};
class _qvzvd__getZvXmlDomainConfigurationResponse
{ public:
    std::string xmlConfig 1;
    std::string checksum 1;
    struct soap *soap;
};
// Returns the data as objects, where getZvXmlUniqueConfiguration returns one XML text. Choose this
// form to change single values and the other to store them.
class _qvzvd__getZvUniqueConfiguration
{ public:
    std::string objectType 0 = "ALL";
    std::string fwMode 0 = "";
    struct soap *soap;
};
class _qvzvd__getZvUniqueConfigurationResponse
{ public:
    qvzvd__DomainUniqueConfig *configuration 1;
    struct soap *soap;
};
// id is a pointer; leaving it null names no single profile, which asks for the profiles in
// general.
class _qvzvd__getZvXmlProfilesConfiguration
{ public:
    std::string *id 0;
    std::string fwMode 0 = "";
    struct soap *soap;
};
class _qvzvd__getZvXmlProfilesConfigurationResponse
{ public:
    std::string xmlConfig 1;
    std::string checksum 1;
    struct soap *soap;
};
// The expected state guards against acting on an old view, as in the qvzvm request, but it uses
// the shorter enum with ON, OFF and NOT_APPLICABLE. The reply is empty, so read the server again
// to see the effect.
class _qvzvd__pressPhysicalServerPowerButton
{ public:
    std::string id 1;
    bool pressAndHold 1;
    enum qvzvd__PowerStateConfig expectedPowerState 1;
    struct soap *soap;
};
class _qvzvd__pressPhysicalServerPowerButtonResponse
{ public:
    struct soap *soap;
};
// No address is needed, because the enclosure is the one the manager sits in. Importing it with
// importLocalEnclosure takes no argument and so relies on this login.
class _qvzvd__authenticateLocalEnclosure
{ public:
    std::string username 1;
    std::string password 1;
    struct soap *soap;
};
class _qvzvd__authenticateLocalEnclosureResponse
{ public:
    struct soap *soap;
};
// First of two steps for a remote enclosure: this logs in and returns an id, and
// importRemoteEnclosure takes that id.
class _qvzvd__authenticateRemoteEnclosure
{ public:
    std::string username 1;
    std::string password 1;
    std::string ipAddress 1;
    // Optional by pointer, so that no wish for a number can be expressed by null.
    int *enclosureNumber 0;
    struct soap *soap;
};
// The id is needed for the import. Check evaluationStatus before going on, for it can hold errors
// although the call succeeded.
class _qvzvd__authenticateRemoteEnclosureResponse
{ public:
    std::string enclosureId 1;
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
class _qvzvd__importRemoteEnclosure
{ public:
    std::string enclosureId 1;
    struct soap *soap;
};
class _qvzvd__importRemoteEnclosureResponse
{ public:
    std::string enclosureId 1;
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
class _qvzvd__importLocalEnclosure
{ public:
    struct soap *soap;
};
class _qvzvd__importLocalEnclosureResponse
{ public:
    struct soap *soap;
};
// Takes a list of ids, where removeEnetModuleUplinkPortSet takes one. The reply is empty, so it
// does not tell which of several ids caused a problem.
class _qvzvd__deleteEnetModuleUplinkSets
{ public:
    qvzvd__ArrayOfObjectId *ids 1;
    struct soap *soap;
};
class _qvzvd__deleteEnetModuleUplinkSetsResponse
{ public:
    struct soap *soap;
};
class _qvzvd__deleteEnetNetworks
{ public:
    qvzvd__ArrayOfObjectId *ids 1;
    struct soap *soap;
};
class _qvzvd__deleteEnetNetworksResponse
{ public:
    struct soap *soap;
};
// General form of the two delete requests above: the type applies to all ids, so a mixed list
// needs one call per type.
class _qvzvd__deleteManagedObjects
{ public:
    enum qvzvd__ZvObjectType type 1;
    qvzvd__ArrayOfObjectId *ids 1;
    struct soap *soap;
};
class _qvzvd__deleteManagedObjectsResponse
{ public:
    struct soap *soap;
};
// id and depth are required here, while the request for device bays has defaults for both of its
// members.
class _qvzvd__getZvPhysicalServers
{ public:
    std::string id 1;
    int depth 1;
    bool showStatistics 1;
    struct soap *soap;
};
class _qvzvd__getZvPhysicalServersResponse
{ public:
    qvzvd__ArrayOfPhysicalServer *servers 1;
    struct soap *soap;
};
class _qvzvd__getZvEnclosures
{ public:
    std::string id 1;
    int depth 1;
    struct soap *soap;
};
class _qvzvd__getZvEnclosuresResponse
{ public:
    qvzvd__ArrayOfEnclosure *enclosures 1;
    struct soap *soap;
};
// A request without arguments works: the enclosure id is optional and the depth reads as 0.
class _qvzvd__getZvDeviceBays
{ public:
    std::string enclosureId 0 = "";
    int depth 0 = 0;
    struct soap *soap;
};
class _qvzvd__getZvDeviceBaysResponse
{ public:
    qvzvd__ArrayOfDeviceBay *bays 1;
    struct soap *soap;
};
class _qvzvd__showDomainStatus
{ public:
    struct soap *soap;
};
class _qvzvd__showDomainStatusResponse
{ public:
    qvzvd__DomainStatus *domainStatus 1;
    struct soap *soap;
};
// getDetailedInfo defaults to true, so a quick query has to switch the details off. The two mode
// strings are optional.
class _qvzvd__showDomainOverview
{ public:
    std::string fwMode 0 = "";
    bool getDetailedInfo 0 = true;
    std::string newFwMode 0 = "";
    struct soap *soap;
};
// The first thing to read from an unknown manager: state, role, versions and addresses in one
// reply. Members from backupZvmIp on mix required strings with optional pointers, so check each by
// its declaration.
class _qvzvd__showDomainOverviewResponse
{ public:
    enum qvzvd__DomainConfigurationState domainConfigurationState 1;
    enum qvzvd__EnhancedDomainConfigurationState enhancedDomainConfigurationState 1;
    enum qvzvd__ZvManagerMode zvManagerMode 1;
    std::string domainName 1;
    std::string domainId 1;
    enum qvzvd__ManagedStatus domainStatus 1;
    // Null when there is no standby to name. currentZvmIp right after it is required, as the
    // answering manager knows its own address.
    std::string *backupZvmIp 0;
    std::string currentZvmIp 1;
    std::string *staticZvmIp 0;
    std::string *localBwIp1 0;
    std::string *localBwIp2 0;
    std::string currentFwVersion 1;
    std::string supportedWSDLVersions 1;
    std::string currentWSDLVersion 1;
    std::string currentCompleteWSDLVersion 1;
    enum qvzvd__ExternalManagerLockState externalManagerLockState 1;
    std::string primaryZvmIp 0 = "";
    // The default -2 cannot be a real count, so a missing element stays distinct from an empty
    // domain with 0 enclosures. Test for a negative number before using it.
    int numberOfEnclosures 0 = -2;
    int tavuVersion 0 = 0;
    // The remaining members, apart from none with a default, are optional pointers. Null means
    // that the manager did not send the item, which is not the same as false.
    bool *embeddedZVManager 0;
    bool *simulatedZVManager 0;
    std::string *bannerText 0;
    bool *enclosureImported 0;
    std::string *staticZvmIpv6 0;
    std::string *localIpv6Bw1 0;
    std::string *localIpv6Bw2 0;
    std::string *backupZvmIpv6 0;
    std::string *currentZvmIpv6 0;
    std::string *primaryZvmIpv6 0;
    enum qvzvd__DomainIpMode *domainIpMode 0;
    bool *isFipsMode 0;
    struct soap *soap;
};
// Hands control of profiles to an external manager. The reply tells which pools and addresses are
// in use, which that manager needs so as not to give out an address twice.
class _qvzvd__assumeExternalProfileControl
{ public:
    struct soap *soap;
};
class _qvzvd__assumeExternalProfileControlResponse
{ public:
    qvzvd__HwAddressPool *macPool 0;
    qvzvd__HwAddressPool *wwnPool 0;
    // Addresses in use are split by whether they come from the local pool. An address list must be
    // non-empty when sent, so null stands for none.
    qvzvd__ArrayOfHwAddress *macsInUseFromLocalPool 0;
    qvzvd__ArrayOfHwAddress *wwnsInUseFromLocalPool 0;
    qvzvd__ArrayOfHwAddress *macsInUseNotFromLocalPool 0;
    qvzvd__ArrayOfHwAddress *wwnsInUseNotFromLocalPool 0;
    qvzvd__ArrayOfServerZvProfileConfig *profiles 0;
    struct soap *soap;
};
// The way back: the caller returns pools and the addresses it has given out. There is a single
// list per kind here, without the split by local pool.
class _qvzvd__releaseExternalProfileControl
{ public:
    qvzvd__HwAddressPool *macPool 0;
    qvzvd__HwAddressPool *wwnPool 0;
    qvzvd__ArrayOfHwAddress *macsInUse 0;
    qvzvd__ArrayOfHwAddress *wwnsInUse 0;
    struct soap *soap;
};
class _qvzvd__releaseExternalProfileControlResponse
{ public:
    struct soap *soap;
};
// This is the request the port type's operation uses. The key in the reply has to be kept, since
// both getZvEvents and unregisterForZvEvents ask for it.
class _qvzvd__registerForZvEvents
{ public:
    int hbTimeout 1;
    int idleTimeout 1;
    qvzvd__ArrayOfZvObjectType *targets 1;
    struct soap *soap;
};
class _qvzvd__registerForZvEventsResponse
{ public:
    std::string eventRegistrationKey 1;
    struct soap *soap;
};
// Ends a registration by its key. Registrations also carry an idle timeout, set when registering.
class _qvzvd__unregisterForZvEvents
{ public:
    std::string eventRegistrationKey 1;
    struct soap *soap;
};
class _qvzvd__unregisterForZvEventsResponse
{ public:
    std::string returnCodeOk 0 = "";
    struct soap *soap;
};
// waitForEvent defaults to true, so call this from a thread that may block, or send false. There
// is no limit on the number of events, unlike in the qvzvm request.
class _qvzvd__getZvEvents
{ public:
    std::string eventRegistrationKey 1;
    bool waitForEvent 0 = true;
    struct soap *soap;
};
// Use the key from this reply for the next call. An empty event list is a normal answer, for
// instance after a wait that brought nothing.
class _qvzvd__getZvEventsResponse
{ public:
    std::string eventRegistrationKey 1;
    std::string status 1;
    qvzvd__ArrayOfZvEvents *events 1;
    struct soap *soap;
};
class _qvzvd__clearUserSshKeys
{ public:
    std::string user 1;
    struct soap *soap;
};
class _qvzvd__clearUserSshKeysResponse
{ public:
    std::string returnCodeOk 0 = "";
    struct soap *soap;
};
// All keys of the user travel as one string, so adding a key means reading the present ones with
// getUserSshKeys and sending the joined text.
class _qvzvd__setUserSshKeys
{ public:
    std::string user 1;
    std::string keys 1;
    struct soap *soap;
};
class _qvzvd__setUserSshKeysResponse
{ public:
    std::string returnCodeOk 0 = "";
    struct soap *soap;
};
class _qvzvd__getUserSshKeys
{ public:
    std::string user 1;
    struct soap *soap;
};
class _qvzvd__getUserSshKeysResponse
{ public:
    std::string keys 1;
    struct soap *soap;
};
// The manager fetches the keys itself from the url, while setUserSshKeys carries them in the
// request.
class _qvzvd__loadUserSshKeys
{ public:
    std::string user 1;
    std::string url 1;
    struct soap *soap;
};
class _qvzvd__loadUserSshKeysResponse
{ public:
    std::string returnCodeOk 0 = "";
    struct soap *soap;
};
// Takes no argument and concerns the manager's own key. The reply's member is written Fingerprint
// with a capital, and so is the element.
class _qvzvd__getSshFingerprint
{ public:
    struct soap *soap;
};
class _qvzvd__getSshFingerprintResponse
{ public:
    std::string Fingerprint 1;
    struct soap *soap;
};
class _qvzvd__getLDAPConfig
{ public:
    struct soap *soap;
};
class _qvzvd__getLDAPConfigResponse
{ public:
    qvzvd__LDAPConfig *config 1;
    struct soap *soap;
};
// Sends the complete LDAP settings; all members of the class are required. Get the current ones
// first when only one is to change.
class _qvzvd__setLDAPConfig
{ public:
    qvzvd__LDAPConfig *config 1;
    struct soap *soap;
};
class _qvzvd__setLDAPConfigResponse
{ public:
    struct soap *soap;
};
class _qvzvd__getLDAPGroups
{ public:
    struct soap *soap;
};
class _qvzvd__getLDAPGroupsResponse
{ public:
    qvzvd__ArrayOfLDAPGroups *groups 1;
    struct soap *soap;
};
// Takes a whole group with its permissions, so no second step is needed to give rights, in
// contrast to addUser.
class _qvzvd__addLDAPGroup
{ public:
    qvzvd__LDAPGroup *group 1;
    struct soap *soap;
};
class _qvzvd__addLDAPGroupResponse
{ public:
    struct soap *soap;
};
// The group is found by its name, so the name itself cannot be changed this way; that takes a
// removal and a new group.
class _qvzvd__modifyLDAPGroup
{ public:
    qvzvd__LDAPGroup *group 1;
    struct soap *soap;
};
class _qvzvd__modifyLDAPGroupResponse
{ public:
    struct soap *soap;
};
class _qvzvd__removeLDAPGroup
{ public:
    std::string groupName 1;
    struct soap *soap;
};
class _qvzvd__removeLDAPGroupResponse
{ public:
    struct soap *soap;
};
// forceFailover has no default, so the caller must decide whether another manager should take
// over. The answer may be the last one from this address.
class _qvzvd__resetZvm
{ public:
    std::string domainId 1;
    bool forceFailover 1;
    struct soap *soap;
};
class _qvzvd__resetZvmResponse
{ public:
    struct soap *soap;
};
// Sets the account of an external manager. Suspending, resuming and removing it then refer to the
// same username.
class _qvzvd__setExternalManager
{ public:
    std::string username 1;
    std::string password 1;
    struct soap *soap;
};
class _qvzvd__setExternalManagerResponse
{ public:
    struct soap *soap;
};
class _qvzvd__removeExternalManager
{ public:
    std::string username 1;
    struct soap *soap;
};
class _qvzvd__removeExternalManagerResponse
{ public:
    struct soap *soap;
};
class _qvzvd__resumeExternalManager
{ public:
    std::string username 1;
    struct soap *soap;
};
class _qvzvd__resumeExternalManagerResponse
{ public:
    struct soap *soap;
};
// Suspends without deleting: resumeExternalManager takes the same name and undoes it, and the lock
// state has a value of its own for the time between.
class _qvzvd__suspendExternalManager
{ public:
    std::string username 1;
    struct soap *soap;
};
class _qvzvd__suspendExternalManagerResponse
{ public:
    struct soap *soap;
};
// Changes the password alone. Other data of the account goes through modExternalManager, which has
// no password member.
class _qvzvd__setExternalManagerPassword
{ public:
    std::string username 1;
    std::string password 1;
    struct soap *soap;
};
class _qvzvd__setExternalManagerPasswordResponse
{ public:
    struct soap *soap;
};
class _qvzvd__showExternalManager
{ public:
    struct soap *soap;
};
// userInfo is optional, since there may be no external manager. Null is then a valid answer and no
// error.
class _qvzvd__showExternalManagerResponse
{ public:
    qvzvd__userInfo *userInfo 0;
    struct soap *soap;
};
class _qvzvd__modExternalManager
{ public:
    qvzvd__userInfo *userInfo 1;
    struct soap *soap;
};
class _qvzvd__modExternalManagerResponse
{ public:
    struct soap *soap;
};
// Names the bay by its id, so no extra flag is needed as in assignServerZvProfile.
class _qvzvd__assignServerZvProfileToBay
{ public:
    std::string profileId 1;
    std::string deviceBayId 1;
    struct soap *soap;
};
class _qvzvd__assignServerZvProfileToBayResponse
{ public:
    struct soap *soap;
};
// The object form of the base configuration, with one more filter than the XML form. That filter
// is off by default.
class _qvzvd__getZvBaseConfiguration
{ public:
    std::string objectType 0 = "ALL";
    bool includeAccessConfig 0 = true;
    bool filterNonZVEMAccessConfig 0 = false;
    std::string fwMode 0 = "";
    struct soap *soap;
};
class _qvzvd__getZvBaseConfigurationResponse
{ public:
    qvzvd__DomainBaseConfig *baseConfig 1;
    struct soap *soap;
};
// Has the same flags as the XML request, matching by id and no trial run by default, but no
// checksum, since no text is sent that could have been altered.
class _qvzvd__setZvBaseConfiguration
{ public:
    qvzvd__DomainBaseConfig *baseConfig 1;
    bool matchOnId 0 = true;
    bool evaluateOnly 0 = false;
    struct soap *soap;
};
class _qvzvd__setZvBaseConfigurationResponse
{ public:
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
// Combines the login for the new enclosure with the id of the old one. Both the id and the serial
// number are required, so the two ends of the exchange are named.
class _qvzvd__replaceEnclosure
{ public:
    std::string username 1;
    std::string password 1;
    std::string ipAddress 1;
    std::string enclosureId 1;
    std::string enclosureSerialNumber 1;
    struct soap *soap;
};
// The id returned may be used for further requests. As with the import, the list can contain
// errors of single objects.
class _qvzvd__replaceEnclosureResponse
{ public:
    std::string enclosureId 1;
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
// Without an id the request concerns the fabrics in general. returnAsXml decides which of the
// reply's two members is filled.
class _qvzvd__showZvFcFabrics
{ public:
    std::string id 0 = "";
    int depth 0 = 0;
    bool includeDebugInformation 0 = false;
    bool returnAsXml 0 = false;
    struct soap *soap;
};
// Both forms are optional pointers. Check the one that was asked for, and do not expect the other.
class _qvzvd__showZvFcFabricsResponse
{ public:
    qvzvd__ArrayOfFcFabric *fcFabrics 0;
    std::string *xmlFcFabrics 0;
    struct soap *soap;
};
// Same four members and defaults as the fabric request, applied to logical ports.
class _qvzvd__showZvFcLogicalPorts
{ public:
    std::string id 0 = "";
    int depth 0 = 0;
    bool includeDebugInformation 0 = false;
    bool returnAsXml 0 = false;
    struct soap *soap;
};
class _qvzvd__showZvFcLogicalPortsResponse
{ public:
    qvzvd__ArrayOfFcLogicalPort *fcLogicalPorts 0;
    std::string *xmlFcLogicalPorts 0;
    struct soap *soap;
};
class _qvzvd__sendTestLog
{ public:
    struct soap *soap;
};
class _qvzvd__sendTestLogResponse
{ public:
    struct soap *soap;
};
// One request for many kinds of object. All its show flags default to false, so a plain call asks
// for nothing; set one flag for each list wanted in the reply.
class _qvzvd__showManagedObjects
{ public:
    std::string id 0 = "";
    // Applies to id and is MatchById unless told otherwise. To search by name or guid set both
    // members.
    enum qvzvd__MatchByIdType idType 0 = qvzvd__MatchByIdType__MatchById;
    int depth 0 = 0;
    bool returnAsXml 0 = false;
    std::string fwMode 0 = "";
    // Belongs to showLogFiles and names the log to fetch, "ZVM_USER" when missing. logFileLength
    // below defaults to 0.
    std::string logFileName 0 = "ZVM_USER";
    int logFileLength 0 = 0;
    bool showEnetModulePorts 0 = false;
    bool showFcModulePorts 0 = false;
    bool showFcLogicalPorts 0 = false;
    bool showFcFabrics 0 = false;
    bool showFcSlices 0 = false;
    bool showFcBayGroups 0 = false;
    bool showDeviceBays 0 = false;
    bool showServers 0 = false;
    bool showEnclosures 0 = false;
    bool showEnetZvModuleG1s 0 = false;
    bool showFcZvModuleG1s 0 = false;
    bool showUnknownModules 0 = false;
    bool showServerZvProfiles 0 = false;
    bool showSharedNetworks 0 = false;
    bool showNetworks 0 = false;
    // Fills the list called uplinkSets in the reply; this is one of the flags whose name differs
    // from that of its list.
    bool showSharedUplinkSets 0 = false;
    // The two statistics flags add to the ports and have no list of their own, so set the matching
    // port flag as well.
    bool showFcPortStatistics 0 = false;
    bool showEnetPortStatistics 0 = false;
    bool showLogFiles 0 = false;
    bool showEnetUniqueInformation 0 = false;
    bool showFcUniqueInformation 0 = false;
    bool showProfileUniqueInformation 0 = false;
    bool showEnetNetworkInformation 0 = false;
    // Its answer is not in the object lists but in interconnectInformationResponse, a separate
    // optional member of the reply.
    bool showInterconnectInformation 0 = false;
    bool showNetworkAccessGroups 0 = false;
    struct soap *soap;
};
// Objects and XML text are both marked as required, whichever form was asked for. Use returnAsXml
// of the request to decide which one to read.
class _qvzvd__showManagedObjectsResponse
{ public:
    qvzvd__DomainInformation *managedObjects 1;
    std::string xmlManagedObjects 1;
    qvzvd__InterconnectInformationResponse *interconnectInformationResponse 0;
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};
// Applies one operation to several objects of one type. Not each operation suits each type, so the
// result of every id has to be read from the reply.
class _qvzvd__performManagedObjectsOperation
{ public:
    enum qvzvd__ZvObjectType type 1;
    enum qvzvd__ZvObjectOperation operation 1;
    qvzvd__ArrayOfObjectId *ids 1;
    struct soap *soap;
};
// One entry per object treated. Since the request can name many ids, some may succeed while others
// fail.
class _qvzvd__performManagedObjectsOperationResponse
{ public:
    qvzvd__ArrayOfConfigurationObjectStatus *evaluationStatus 1;
    struct soap *soap;
};

// Operations of the port type, in the order of its definition. Every wrapper carries the
// resource-model prefix, also where the request and response elements belong to the
// resource domain.
//gsoap qvzvm service method-action: showEnetNetworkCollection http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetNetworkCollection
int __qvzvm__showEnetNetworkCollection(
    _qvzvm__showEnetNetworkCollection *qvzvm__showEnetNetworkCollection,
    _qvzvm__showEnetNetworkCollectionResponse *qvzvm__showEnetNetworkCollectionResponse);
//gsoap qvzvm service method-action: showFcFabricCollection http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showFcFabricCollection
int __qvzvm__showFcFabricCollection(
    _qvzvm__showFcFabricCollection *qvzvm__showFcFabricCollection,
    _qvzvm__showFcFabricCollectionResponse *qvzvm__showFcFabricCollectionResponse);
//gsoap qvzvm service method-action: showEnetModuleUplinkPortSet http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetModuleUplinkPortSet
int __qvzvm__showEnetModuleUplinkPortSet(
    _qvzvm__showEnetModuleUplinkPortSet *qvzvm__showEnetModuleUplinkPortSet,
    _qvzvm__showEnetModuleUplinkPortSetResponse *qvzvm__showEnetModuleUplinkPortSetResponse);
//gsoap qvzvm service method-action: showEnetModuleUplinkPortSets http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetModuleUplinkPortSets
int __qvzvm__showEnetModuleUplinkPortSets(
    _qvzvm__showEnetModuleUplinkPortSets *qvzvm__showEnetModuleUplinkPortSets,
    _qvzvm__showEnetModuleUplinkPortSetsResponse *qvzvm__showEnetModuleUplinkPortSetsResponse);
//gsoap qvzvm service method-action: showFcModulePort http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showFcModulePort
int __qvzvm__showFcModulePort(
    _qvzvm__showFcModulePort *qvzvm__showFcModulePort,
    _qvzvm__showFcModulePortResponse *qvzvm__showFcModulePortResponse);
//gsoap qvzvm service method-action: showEnetModulePort http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetModulePort
int __qvzvm__showEnetModulePort(
    _qvzvm__showEnetModulePort *qvzvm__showEnetModulePort,
    _qvzvm__showEnetModulePortResponse *qvzvm__showEnetModulePortResponse);
//gsoap qvzvm service method-action: showEnetModulePorts http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetModulePorts
int __qvzvm__showEnetModulePorts(
    _qvzvm__showEnetModulePorts *qvzvm__showEnetModulePorts,
    _qvzvm__showEnetModulePortsResponse *qvzvm__showEnetModulePortsResponse);
//gsoap qvzvm service method-action: showFcAdjacentZvModules http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showFcAdjacentZvModules
int __qvzvm__showFcAdjacentZvModules(
    _qvzvm__showFcAdjacentZvModules *qvzvm__showFcAdjacentZvModules,
    _qvzvm__showFcAdjacentZvModulesResponse *qvzvm__showFcAdjacentZvModulesResponse);
//gsoap qvzvm service method-action: showFcFabrics http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showFcFabrics
int __qvzvm__showFcFabrics(
    _qvzvm__showFcFabrics *qvzvm__showFcFabrics,
    _qvzvm__showFcFabricsResponse *qvzvm__showFcFabricsResponse);
//gsoap qvzvm service method-action: showEnetNetworks http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetNetworks
int __qvzvm__showEnetNetworks(
    _qvzvm__showEnetNetworks *qvzvm__showEnetNetworks,
    _qvzvm__showEnetNetworksResponse *qvzvm__showEnetNetworksResponse);
//gsoap qvzvm service method-action: showServerBay http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showServerBay
int __qvzvm__showServerBay(
    _qvzvm__showServerBay *qvzvm__showServerBay,
    _qvzvm__showServerBayResponse *qvzvm__showServerBayResponse);
//gsoap qvzvm service method-action: showServerBays http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showServerBays
int __qvzvm__showServerBays(
    _qvzvm__showServerBays *qvzvm__showServerBays,
    _qvzvm__showServerBaysResponse *qvzvm__showServerBaysResponse);
//gsoap qvzvm service method-action: showPhysicalServer http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showPhysicalServer
int __qvzvm__showPhysicalServer(
    _qvzvm__showPhysicalServer *qvzvm__showPhysicalServer,
    _qvzvm__showPhysicalServerResponse *qvzvm__showPhysicalServerResponse);
//gsoap qvzvm service method-action: showPhysicalServers http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showPhysicalServers
int __qvzvm__showPhysicalServers(
    _qvzvm__showPhysicalServers *qvzvm__showPhysicalServers,
    _qvzvm__showPhysicalServersResponse *qvzvm__showPhysicalServersResponse);
//gsoap qvzvm service method-action: showEnetZvModuleG1s http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetZvModuleG1s
int __qvzvm__showEnetZvModuleG1s(
    _qvzvm__showEnetZvModuleG1s *qvzvm__showEnetZvModuleG1s,
    _qvzvm__showEnetZvModuleG1sResponse *qvzvm__showEnetZvModuleG1sResponse);
//gsoap qvzvm service method-action: showUnknownModule http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showUnknownModule
int __qvzvm__showUnknownModule(
    _qvzvm__showUnknownModule *qvzvm__showUnknownModule,
    _qvzvm__showUnknownModuleResponse *qvzvm__showUnknownModuleResponse);
//gsoap qvzvm service method-action: showUnknownModules http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showUnknownModules
int __qvzvm__showUnknownModules(
    _qvzvm__showUnknownModules *qvzvm__showUnknownModules,
    _qvzvm__showUnknownModulesResponse *qvzvm__showUnknownModulesResponse);
//gsoap qvzvm service method-action: showFcZvModuleG1s http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showFcZvModuleG1s
int __qvzvm__showFcZvModuleG1s(
    _qvzvm__showFcZvModuleG1s *qvzvm__showFcZvModuleG1s,
    _qvzvm__showFcZvModuleG1sResponse *qvzvm__showFcZvModuleG1sResponse);
//gsoap qvzvm service method-action: showEnetInterConnectLinks http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetInterConnectLinks
int __qvzvm__showEnetInterConnectLinks(
    _qvzvm__showEnetInterConnectLinks *qvzvm__showEnetInterConnectLinks,
    _qvzvm__showEnetInterConnectLinksResponse *qvzvm__showEnetInterConnectLinksResponse);
//gsoap qvzvm service method-action: showLogicalResourceCollection http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showLogicalResourceCollection
int __qvzvm__showLogicalResourceCollection(
    _qvzvm__showLogicalResourceCollection *qvzvm__showLogicalResourceCollection,
    _qvzvm__showLogicalResourceCollectionResponse *qvzvm__showLogicalResourceCollectionResponse);
//gsoap qvzvm service method-action: showEnclosure http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnclosure
int __qvzvm__showEnclosure(
    _qvzvm__showEnclosure *qvzvm__showEnclosure,
    _qvzvm__showEnclosureResponse *qvzvm__showEnclosureResponse);
//gsoap qvzvm service method-action: showEnclosures http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnclosures
int __qvzvm__showEnclosures(
    _qvzvm__showEnclosures *qvzvm__showEnclosures,
    _qvzvm__showEnclosuresResponse *qvzvm__showEnclosuresResponse);
//gsoap qvzvm service method-action: showServerZvProfile http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showServerZvProfile
int __qvzvm__showServerZvProfile(
    _qvzvm__showServerZvProfile *qvzvm__showServerZvProfile,
    _qvzvm__showServerZvProfileResponse *qvzvm__showServerZvProfileResponse);
//gsoap qvzvm service method-action: showServerZvProfiles http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showServerZvProfiles
int __qvzvm__showServerZvProfiles(
    _qvzvm__showServerZvProfiles *qvzvm__showServerZvProfiles,
    _qvzvm__showServerZvProfilesResponse *qvzvm__showServerZvProfilesResponse);
//gsoap qvzvm service method-action: clearUserSshKeys http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/clearUserSshKeys
int __qvzvm__clearUserSshKeys(
    _qvzvd__clearUserSshKeys *qvzvd__clearUserSshKeys,
    _qvzvd__clearUserSshKeysResponse *qvzvd__clearUserSshKeysResponse);
//gsoap qvzvm service method-action: setUserSshKeys http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setUserSshKeys
int __qvzvm__setUserSshKeys(
    _qvzvd__setUserSshKeys *qvzvd__setUserSshKeys,
    _qvzvd__setUserSshKeysResponse *qvzvd__setUserSshKeysResponse);
//gsoap qvzvm service method-action: loadUserSshKeys http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/loadUserSshKeys
int __qvzvm__loadUserSshKeys(
    _qvzvd__loadUserSshKeys *qvzvd__loadUserSshKeys,
    _qvzvd__loadUserSshKeysResponse *qvzvd__loadUserSshKeysResponse);
//gsoap qvzvm service method-action: getSshFingerprint http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getSshFingerprint
int __qvzvm__getSshFingerprint(
    _qvzvd__getSshFingerprint *qvzvd__getSshFingerprint,
    _qvzvd__getSshFingerprintResponse *qvzvd__getSshFingerprintResponse);
//gsoap qvzvm service method-action: getUserSshKeys http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getUserSshKeys
int __qvzvm__getUserSshKeys(
    _qvzvd__getUserSshKeys *qvzvd__getUserSshKeys,
    _qvzvd__getUserSshKeysResponse *qvzvd__getUserSshKeysResponse);
//gsoap qvzvm service method-action: disableUserDb http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/disableUserDb
int __qvzvm__disableUserDb(
    _qvzvm__disableUserDb *qvzvm__disableUserDb,
    _qvzvm__disableUserDbResponse *qvzvm__disableUserDbResponse);
//gsoap qvzvm service method-action: enableUserDb http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/enableUserDb
int __qvzvm__enableUserDb(
    _qvzvm__enableUserDb *qvzvm__enableUserDb,
    _qvzvm__enableUserDbResponse *qvzvm__enableUserDbResponse);
//gsoap qvzvm service method-action: isEnabledUserDb http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/isEnabledUserDb
int __qvzvm__isEnabledUserDb(
    _qvzvm__isEnabledUserDb *qvzvm__isEnabledUserDb,
    _qvzvm__isEnabledUserDbResponse *qvzvm__isEnabledUserDbResponse);
//gsoap qvzvm service method-action: getLDAPConfig http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getLDAPConfig
int __qvzvm__getLDAPConfig(
    _qvzvd__getLDAPConfig *qvzvd__getLDAPConfig,
    _qvzvd__getLDAPConfigResponse *qvzvd__getLDAPConfigResponse);
//gsoap qvzvm service method-action: setLDAPConfig http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setLDAPConfig
int __qvzvm__setLDAPConfig(
    _qvzvd__setLDAPConfig *qvzvd__setLDAPConfig,
    _qvzvd__setLDAPConfigResponse *qvzvd__setLDAPConfigResponse);
//gsoap qvzvm service method-action: getLDAPGroups http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getLDAPGroups
int __qvzvm__getLDAPGroups(
    _qvzvd__getLDAPGroups *qvzvd__getLDAPGroups,
    _qvzvd__getLDAPGroupsResponse *qvzvd__getLDAPGroupsResponse);
//gsoap qvzvm service method-action: addLDAPGroup http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/addLDAPGroup
int __qvzvm__addLDAPGroup(
    _qvzvd__addLDAPGroup *qvzvd__addLDAPGroup,
    _qvzvd__addLDAPGroupResponse *qvzvd__addLDAPGroupResponse);
//gsoap qvzvm service method-action: modifyLDAPGroup http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/modifyLDAPGroup
int __qvzvm__modifyLDAPGroup(
    _qvzvd__modifyLDAPGroup *qvzvd__modifyLDAPGroup,
    _qvzvd__modifyLDAPGroupResponse *qvzvd__modifyLDAPGroupResponse);
//gsoap qvzvm service method-action: removeLDAPGroup http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeLDAPGroup
int __qvzvm__removeLDAPGroup(
    _qvzvd__removeLDAPGroup *qvzvd__removeLDAPGroup,
    _qvzvd__removeLDAPGroupResponse *qvzvd__removeLDAPGroupResponse);
//gsoap qvzvm service method-action: isLDAPUser http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/isLDAPUser
int __qvzvm__isLDAPUser(
    _qvzvm__isLDAPUser *qvzvm__isLDAPUser,
    _qvzvm__isLDAPUserResponse *qvzvm__isLDAPUserResponse);
//gsoap qvzvm service method-action: refreshStatus http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/refreshStatus
int __qvzvm__refreshStatus(
    _qvzvm__refreshStatus *qvzvm__refreshStatus,
    _qvzvm__refreshStatusResponse *qvzvm__refreshStatusResponse);
//gsoap qvzvm service method-action: setZvXmlBaseConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setZvXmlBaseConfiguration
int __qvzvm__setZvXmlBaseConfiguration(
    _qvzvd__setZvXmlBaseConfiguration *qvzvd__setZvXmlBaseConfiguration,
    _qvzvd__setZvXmlBaseConfigurationResponse *qvzvd__setZvXmlBaseConfigurationResponse);
//gsoap qvzvm service method-action: setZvBaseConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setZvBaseConfiguration
int __qvzvm__setZvBaseConfiguration(
    _qvzvd__setZvBaseConfiguration *qvzvd__setZvBaseConfiguration,
    _qvzvd__setZvBaseConfigurationResponse *qvzvd__setZvBaseConfigurationResponse);
//gsoap qvzvm service method-action: setZvUniqueConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setZvUniqueConfiguration
int __qvzvm__setZvUniqueConfiguration(
    _qvzvd__setZvUniqueConfiguration *qvzvd__setZvUniqueConfiguration,
    _qvzvd__setZvUniqueConfigurationResponse *qvzvd__setZvUniqueConfigurationResponse);
//gsoap qvzvm service method-action: setZvXmlUniqueConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setZvXmlUniqueConfiguration
int __qvzvm__setZvXmlUniqueConfiguration(
    _qvzvd__setZvXmlUniqueConfiguration *qvzvd__setZvXmlUniqueConfiguration,
    _qvzvd__setZvXmlUniqueConfigurationResponse *qvzvd__setZvXmlUniqueConfigurationResponse);
//gsoap qvzvm service method-action: setZvXmlProfilesConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setZvXmlProfilesConfiguration
int __qvzvm__setZvXmlProfilesConfiguration(
    _qvzvd__setZvXmlProfilesConfiguration *qvzvd__setZvXmlProfilesConfiguration,
    _qvzvd__setZvXmlProfilesConfigurationResponse *qvzvd__setZvXmlProfilesConfigurationResponse);
//gsoap qvzvm service method-action: getZvXmlBaseConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvXmlBaseConfiguration
int __qvzvm__getZvXmlBaseConfiguration(
    _qvzvd__getZvXmlBaseConfiguration *qvzvd__getZvXmlBaseConfiguration,
    _qvzvd__getZvXmlBaseConfigurationResponse *qvzvd__getZvXmlBaseConfigurationResponse);
//gsoap qvzvm service method-action: getZvBaseConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvBaseConfiguration
int __qvzvm__getZvBaseConfiguration(
    _qvzvd__getZvBaseConfiguration *qvzvd__getZvBaseConfiguration,
    _qvzvd__getZvBaseConfigurationResponse *qvzvd__getZvBaseConfigurationResponse);
//gsoap qvzvm service method-action: getUserSessions http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getUserSessions
int __qvzvm__getUserSessions(
    _qvzvm__getUserSessions *qvzvm__getUserSessions,
    _qvzvm__getUserSessionsResponse *qvzvm__getUserSessionsResponse);
//gsoap qvzvm service method-action: getZvUniqueConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvUniqueConfiguration
int __qvzvm__getZvUniqueConfiguration(
    _qvzvd__getZvUniqueConfiguration *qvzvd__getZvUniqueConfiguration,
    _qvzvd__getZvUniqueConfigurationResponse *qvzvd__getZvUniqueConfigurationResponse);
//gsoap qvzvm service method-action: getZvXmlUniqueConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvXmlUniqueConfiguration
int __qvzvm__getZvXmlUniqueConfiguration(
    _qvzvd__getZvXmlUniqueConfiguration *qvzvd__getZvXmlUniqueConfiguration,
    _qvzvd__getZvXmlUniqueConfigurationResponse *qvzvd__getZvXmlUniqueConfigurationResponse);
//gsoap qvzvm service method-action: getZvXmlProfilesConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvXmlProfilesConfiguration
int __qvzvm__getZvXmlProfilesConfiguration(
    _qvzvd__getZvXmlProfilesConfiguration *qvzvd__getZvXmlProfilesConfiguration,
    _qvzvd__getZvXmlProfilesConfigurationResponse *qvzvd__getZvXmlProfilesConfigurationResponse);
//gsoap qvzvm service method-action: showZvDomain http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showZvDomain
int __qvzvm__showZvDomain(
    _qvzvm__showZvDomain *qvzvm__showZvDomain,
    _qvzvm__showZvDomainResponse *qvzvm__showZvDomainResponse);
//gsoap qvzvm service method-action: updateFcFabric http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateFcFabric
int __qvzvm__updateFcFabric(
    _qvzvm__updateFcFabric *qvzvm__updateFcFabric,
    _qvzvm__updateFcFabricResponse *qvzvm__updateFcFabricResponse);
//gsoap qvzvm service method-action: updateFcFabricCollection http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateFcFabricCollection
int __qvzvm__updateFcFabricCollection(
    _qvzvm__updateFcFabricCollection *qvzvm__updateFcFabricCollection,
    _qvzvm__updateFcFabricCollectionResponse *qvzvm__updateFcFabricCollectionResponse);
//gsoap qvzvm service method-action: updateEnetNetworkCollection http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateEnetNetworkCollection
int __qvzvm__updateEnetNetworkCollection(
    _qvzvm__updateEnetNetworkCollection *qvzvm__updateEnetNetworkCollection,
    _qvzvm__updateEnetNetworkCollectionResponse *qvzvm__updateEnetNetworkCollectionResponse);
//gsoap qvzvm service method-action: showSNMPInfo http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showSNMPInfo
int __qvzvm__showSNMPInfo(
    _qvzvm__showSNMPInfo *qvzvm__showSNMPInfo,
    _qvzvm__showSNMPInfoResponse *qvzvm__showSNMPInfoResponse);
//gsoap qvzvm service method-action: updateSNMPInfo http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateSNMPInfo
int __qvzvm__updateSNMPInfo(
    _qvzvm__updateSNMPInfo *qvzvm__updateSNMPInfo,
    _qvzvm__updateSNMPInfoResponse *qvzvm__updateSNMPInfoResponse);
//gsoap qvzvm service method-action: updateZvDomainStaticIpSettings http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateZvDomainStaticIpSettings
int __qvzvm__updateZvDomainStaticIpSettings(
    _qvzvm__updateZvDomainStaticIpSettings *qvzvm__updateZvDomainStaticIpSettings,
    _qvzvm__updateZvDomainStaticIpSettingsResponse *qvzvm__updateZvDomainStaticIpSettingsResponse);
//gsoap qvzvm service method-action: updateZvDomain http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateZvDomain
int __qvzvm__updateZvDomain(
    _qvzvm__updateZvDomain *qvzvm__updateZvDomain,
    _qvzvm__updateZvDomainResponse *qvzvm__updateZvDomainResponse);
//gsoap qvzvm service method-action: showFcZvModuleG1 http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showFcZvModuleG1
int __qvzvm__showFcZvModuleG1(
    _qvzvm__showFcZvModuleG1 *qvzvm__showFcZvModuleG1,
    _qvzvm__showFcZvModuleG1Response *qvzvm__showFcZvModuleG1Response);
//gsoap qvzvm service method-action: showEnetZvModuleG1 http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetZvModuleG1
int __qvzvm__showEnetZvModuleG1(
    _qvzvm__showEnetZvModuleG1 *qvzvm__showEnetZvModuleG1,
    _qvzvm__showEnetZvModuleG1Response *qvzvm__showEnetZvModuleG1Response);
//gsoap qvzvm service method-action: showFcFabric http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showFcFabric
int __qvzvm__showFcFabric(
    _qvzvm__showFcFabric *qvzvm__showFcFabric,
    _qvzvm__showFcFabricResponse *qvzvm__showFcFabricResponse);
//gsoap qvzvm service method-action: showEnetNetwork http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetNetwork
int __qvzvm__showEnetNetwork(
    _qvzvm__showEnetNetwork *qvzvm__showEnetNetwork,
    _qvzvm__showEnetNetworkResponse *qvzvm__showEnetNetworkResponse);
//gsoap qvzvm service method-action: getUserInfo http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getUserInfo
int __qvzvm__getUserInfo(
    _qvzvm__getUserInfo *qvzvm__getUserInfo,
    _qvzvm__getUserInfoResponse *qvzvm__getUserInfoResponse);
//gsoap qvzvm service method-action: registerForZvEvents http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/registerForZvEvents
int __qvzvm__registerForZvEvents(
    _qvzvd__registerForZvEvents *qvzvd__registerForZvEvents,
    _qvzvd__registerForZvEventsResponse *qvzvd__registerForZvEventsResponse);
//gsoap qvzvm service method-action: unregisterForZvEvents http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/unregisterForZvEvents
int __qvzvm__unregisterForZvEvents(
    _qvzvd__unregisterForZvEvents *qvzvd__unregisterForZvEvents,
    _qvzvd__unregisterForZvEventsResponse *qvzvd__unregisterForZvEventsResponse);
//gsoap qvzvm service method-action: getZvEvents http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvEvents
int __qvzvm__getZvEvents(
    _qvzvd__getZvEvents *qvzvd__getZvEvents,
    _qvzvd__getZvEventsResponse *qvzvd__getZvEventsResponse);
//gsoap qvzvm service method-action: addUser http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/addUser
int __qvzvm__addUser(
    _qvzvm__addUser *qvzvm__addUser,
    _qvzvm__addUserResponse *qvzvm__addUserResponse);
//gsoap qvzvm service method-action: recoverEnclosureCredentials http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/recoverEnclosureCredentials
int __qvzvm__recoverEnclosureCredentials(
    _qvzvm__recoverEnclosureCredentials *qvzvm__recoverEnclosureCredentials,
    _qvzvm__recoverEnclosureCredentialsResponse *qvzvm__recoverEnclosureCredentialsResponse);
//gsoap qvzvm service method-action: recoverStaleConfiguration http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/recoverStaleConfiguration
int __qvzvm__recoverStaleConfiguration(
    _qvzvm__recoverStaleConfiguration *qvzvm__recoverStaleConfiguration,
    _qvzvm__recoverStaleConfigurationResponse *qvzvm__recoverStaleConfigurationResponse);
//gsoap qvzvm service method-action: resetHtmlServer http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/resetHtmlServer
int __qvzvm__resetHtmlServer(
    _qvzvm__resetHtmlServer *qvzvm__resetHtmlServer,
    _qvzvm__resetHtmlServerResponse *qvzvm__resetHtmlServerResponse);
//gsoap qvzvm service method-action: queryStagedFirmware http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryStagedFirmware
int __qvzvm__queryStagedFirmware(
    _qvzvm__queryStagedFirmware *qvzvm__queryStagedFirmware,
    _qvzvm__queryStagedFirmwareResponse *qvzvm__queryStagedFirmwareResponse);
//gsoap qvzvm service method-action: queryStagedFirmwareReleaseNotes http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryStagedFirmwareReleaseNotes
int __qvzvm__queryStagedFirmwareReleaseNotes(
    _qvzvm__queryStagedFirmwareReleaseNotes *qvzvm__queryStagedFirmwareReleaseNotes,
    _qvzvm__queryStagedFirmwareReleaseNotesResponse *qvzvm__queryStagedFirmwareReleaseNotesResponse);
//gsoap qvzvm service method-action: queryStagedFirmwareImages http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryStagedFirmwareImages
int __qvzvm__queryStagedFirmwareImages(
    _qvzvm__queryStagedFirmwareImages *qvzvm__queryStagedFirmwareImages,
    _qvzvm__queryStagedFirmwareImagesResponse *qvzvm__queryStagedFirmwareImagesResponse);
//gsoap qvzvm service method-action: queryStagedFirmwareImageReleaseNotes http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryStagedFirmwareImageReleaseNotes
int __qvzvm__queryStagedFirmwareImageReleaseNotes(
    _qvzvm__queryStagedFirmwareImageReleaseNotes *qvzvm__queryStagedFirmwareImageReleaseNotes,
    _qvzvm__queryStagedFirmwareImageReleaseNotesResponse *qvzvm__queryStagedFirmwareImageReleaseNotesResponse);
//gsoap qvzvm service method-action: deployZvFcModuleFirmware http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/deployZvFcModuleFirmware
int __qvzvm__deployZvFcModuleFirmware(
    _qvzvm__deployZvFcModuleFirmware *qvzvm__deployZvFcModuleFirmware,
    _qvzvm__deployZvFcModuleFirmwareResponse *qvzvm__deployZvFcModuleFirmwareResponse);
//gsoap qvzvm service method-action: queryZvFcModuleFirmwareUpdateStatuses http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryZvFcModuleFirmwareUpdateStatuses
int __qvzvm__queryZvFcModuleFirmwareUpdateStatuses(
    _qvzvm__queryZvFcModuleFirmwareUpdateStatuses *qvzvm__queryZvFcModuleFirmwareUpdateStatuses,
    _qvzvm__queryZvFcModuleFirmwareUpdateStatusesResponse *qvzvm__queryZvFcModuleFirmwareUpdateStatusesResponse);
//gsoap qvzvm service method-action: queryZvFcModuleFirmwareUpdateStatus http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryZvFcModuleFirmwareUpdateStatus
int __qvzvm__queryZvFcModuleFirmwareUpdateStatus(
    _qvzvm__queryZvFcModuleFirmwareUpdateStatus *qvzvm__queryZvFcModuleFirmwareUpdateStatus,
    _qvzvm__queryZvFcModuleFirmwareUpdateStatusResponse *qvzvm__queryZvFcModuleFirmwareUpdateStatusResponse);
//gsoap qvzvm service method-action: deployZvEthernetModuleFirmware http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/deployZvEthernetModuleFirmware
int __qvzvm__deployZvEthernetModuleFirmware(
    _qvzvm__deployZvEthernetModuleFirmware *qvzvm__deployZvEthernetModuleFirmware,
    _qvzvm__deployZvEthernetModuleFirmwareResponse *qvzvm__deployZvEthernetModuleFirmwareResponse);
//gsoap qvzvm service method-action: queryZvEthernetModuleFirmwareUpdateStatuses http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryZvEthernetModuleFirmwareUpdateStatuses
int __qvzvm__queryZvEthernetModuleFirmwareUpdateStatuses(
    _qvzvm__queryZvEthernetModuleFirmwareUpdateStatuses *qvzvm__queryZvEthernetModuleFirmwareUpdateStatuses,
    _qvzvm__queryZvEthernetModuleFirmwareUpdateStatusesResponse *qvzvm__queryZvEthernetModuleFirmwareUpdateStatusesResponse);
//gsoap qvzvm service method-action: queryZvEthernetModuleFirmwareUpdateStatus http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryZvEthernetModuleFirmwareUpdateStatus
int __qvzvm__queryZvEthernetModuleFirmwareUpdateStatus(
    _qvzvm__queryZvEthernetModuleFirmwareUpdateStatus *qvzvm__queryZvEthernetModuleFirmwareUpdateStatus,
    _qvzvm__queryZvEthernetModuleFirmwareUpdateStatusResponse *qvzvm__queryZvEthernetModuleFirmwareUpdateStatusResponse);
//gsoap qvzvm service method-action: activateZvEthernetModuleFirmware http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/activateZvEthernetModuleFirmware
int __qvzvm__activateZvEthernetModuleFirmware(
    _qvzvm__activateZvEthernetModuleFirmware *qvzvm__activateZvEthernetModuleFirmware,
    _qvzvm__activateZvEthernetModuleFirmwareResponse *qvzvm__activateZvEthernetModuleFirmwareResponse);
//gsoap qvzvm service method-action: showEnetZvModuleDump http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showEnetZvModuleDump
int __qvzvm__showEnetZvModuleDump(
    _qvzvm__showEnetZvModuleDump *qvzvm__showEnetZvModuleDump,
    _qvzvm__showEnetZvModuleDumpResponse *qvzvm__showEnetZvModuleDumpResponse);
//gsoap qvzvm service method-action: getCertificateInfoArray http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getCertificateInfoArray
int __qvzvm__getCertificateInfoArray(
    _qvzvm__getCertificateInfoArray *qvzvm__getCertificateInfoArray,
    _qvzvm__getCertificateInfoArrayResponse *qvzvm__getCertificateInfoArrayResponse);
//gsoap qvzvm service method-action: testLDAPConfig http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/testLDAPConfig
int __qvzvm__testLDAPConfig(
    _qvzvm__testLDAPConfig *qvzvm__testLDAPConfig,
    _qvzvm__testLDAPConfigResponse *qvzvm__testLDAPConfigResponse);
//gsoap qvzvm service method-action: getSslCertificateInfo http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getSslCertificateInfo
int __qvzvm__getSslCertificateInfo(
    _qvzvm__getSslCertificateInfo *qvzvm__getSslCertificateInfo,
    _qvzvm__getSslCertificateInfoResponse *qvzvm__getSslCertificateInfoResponse);
//gsoap qvzvm service method-action: createCertificateRequest http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/createCertificateRequest
int __qvzvm__createCertificateRequest(
    _qvzvm__createCertificateRequest *qvzvm__createCertificateRequest,
    _qvzvm__createCertificateRequestResponse *qvzvm__createCertificateRequestResponse);
//gsoap qvzvm service method-action: createSelfSignedCertificate http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/createSelfSignedCertificate
int __qvzvm__createSelfSignedCertificate(
    _qvzvm__createSelfSignedCertificate *qvzvm__createSelfSignedCertificate,
    _qvzvm__createSelfSignedCertificateResponse *qvzvm__createSelfSignedCertificateResponse);
//gsoap qvzvm service method-action: stageFirmware http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/stageFirmware
int __qvzvm__stageFirmware(
    _qvzvm__stageFirmware *qvzvm__stageFirmware,
    _qvzvm__stageFirmwareResponse *qvzvm__stageFirmwareResponse);
//gsoap qvzvm service method-action: deployAndActivateFirmware http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/deployAndActivateFirmware
int __qvzvm__deployAndActivateFirmware(
    _qvzvm__deployAndActivateFirmware *qvzvm__deployAndActivateFirmware,
    _qvzvm__deployAndActivateFirmwareResponse *qvzvm__deployAndActivateFirmwareResponse);
//gsoap qvzvm service method-action: queryFirmwareUpdateStatuses http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/queryFirmwareUpdateStatuses
int __qvzvm__queryFirmwareUpdateStatuses(
    _qvzvm__queryFirmwareUpdateStatuses *qvzvm__queryFirmwareUpdateStatuses,
    _qvzvm__queryFirmwareUpdateStatusesResponse *qvzvm__queryFirmwareUpdateStatusesResponse);
//gsoap qvzvm service method-action: clearFirmwareUpdate http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/clearFirmwareUpdate
int __qvzvm__clearFirmwareUpdate(
    _qvzvm__clearFirmwareUpdate *qvzvm__clearFirmwareUpdate,
    _qvzvm__clearFirmwareUpdateResponse *qvzvm__clearFirmwareUpdateResponse);
//gsoap qvzvm service method-action: acknowledgeFirmwareUpdate http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/acknowledgeFirmwareUpdate
int __qvzvm__acknowledgeFirmwareUpdate(
    _qvzvm__acknowledgeFirmwareUpdate *qvzvm__acknowledgeFirmwareUpdate,
    _qvzvm__acknowledgeFirmwareUpdateResponse *qvzvm__acknowledgeFirmwareUpdateResponse);
//gsoap qvzvm service method-action: removeCertificate http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeCertificate
int __qvzvm__removeCertificate(
    _qvzvm__removeCertificate *qvzvm__removeCertificate,
    _qvzvm__removeCertificateResponse *qvzvm__removeCertificateResponse);
//gsoap qvzvm service method-action: downloadCertificate http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/downloadCertificate
int __qvzvm__downloadCertificate(
    _qvzvm__downloadCertificate *qvzvm__downloadCertificate,
    _qvzvm__downloadCertificateResponse *qvzvm__downloadCertificateResponse);
//gsoap qvzvm service method-action: setCertificate http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setCertificate
int __qvzvm__setCertificate(
    _qvzvm__setCertificate *qvzvm__setCertificate,
    _qvzvm__setCertificateResponse *qvzvm__setCertificateResponse);
//gsoap qvzvm service method-action: getDomainMode http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getDomainMode
int __qvzvm__getDomainMode(
    _qvzvm__getDomainMode *qvzvm__getDomainMode,
    _qvzvm__getDomainModeResponse *qvzvm__getDomainModeResponse);
//gsoap qvzvm service method-action: getSysLog http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getSysLog
int __qvzvm__getSysLog(
    _qvzvm__getSysLog *qvzvm__getSysLog,
    _qvzvm__getSysLogResponse *qvzvm__getSysLogResponse);
//gsoap qvzvm service method-action: modUser http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/modUser
int __qvzvm__modUser(
    _qvzvm__modUser *qvzvm__modUser,
    _qvzvm__modUserResponse *qvzvm__modUserResponse);
//gsoap qvzvm service method-action: getUsers http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getUsers
int __qvzvm__getUsers(
    _qvzvm__getUsers *qvzvm__getUsers,
    _qvzvm__getUsersResponse *qvzvm__getUsersResponse);
//gsoap qvzvm service method-action: showExternalManager http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showExternalManager
int __qvzvm__showExternalManager(
    _qvzvd__showExternalManager *qvzvd__showExternalManager,
    _qvzvd__showExternalManagerResponse *qvzvd__showExternalManagerResponse);
//gsoap qvzvm service method-action: setUserPassword http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setUserPassword
int __qvzvm__setUserPassword(
    _qvzvm__setUserPassword *qvzvm__setUserPassword,
    _qvzvm__setUserPasswordResponse *qvzvm__setUserPasswordResponse);
//gsoap qvzvm service method-action: setExternalManagerPassword http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setExternalManagerPassword
int __qvzvm__setExternalManagerPassword(
    _qvzvd__setExternalManagerPassword *qvzvd__setExternalManagerPassword,
    _qvzvd__setExternalManagerPasswordResponse *qvzvd__setExternalManagerPasswordResponse);
//gsoap qvzvm service method-action: suspendExternalManager http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/suspendExternalManager
int __qvzvm__suspendExternalManager(
    _qvzvd__suspendExternalManager *qvzvd__suspendExternalManager,
    _qvzvd__suspendExternalManagerResponse *qvzvd__suspendExternalManagerResponse);
//gsoap qvzvm service method-action: resumeExternalManager http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/resumeExternalManager
int __qvzvm__resumeExternalManager(
    _qvzvd__resumeExternalManager *qvzvd__resumeExternalManager,
    _qvzvd__resumeExternalManagerResponse *qvzvd__resumeExternalManagerResponse);
//gsoap qvzvm service method-action: modExternalManager http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/modExternalManager
int __qvzvm__modExternalManager(
    _qvzvd__modExternalManager *qvzvd__modExternalManager,
    _qvzvd__modExternalManagerResponse *qvzvd__modExternalManagerResponse);
//gsoap qvzvm service method-action: removeExternalManager http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeExternalManager
int __qvzvm__removeExternalManager(
    _qvzvd__removeExternalManager *qvzvd__removeExternalManager,
    _qvzvd__removeExternalManagerResponse *qvzvd__removeExternalManagerResponse);
//gsoap qvzvm service method-action: setExternalManager http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setExternalManager
int __qvzvm__setExternalManager(
    _qvzvd__setExternalManager *qvzvd__setExternalManager,
    _qvzvd__setExternalManagerResponse *qvzvd__setExternalManagerResponse);
//gsoap qvzvm service method-action: disableUser http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/disableUser
int __qvzvm__disableUser(
    _qvzvm__disableUser *qvzvm__disableUser,
    _qvzvm__disableUserResponse *qvzvm__disableUserResponse);
//gsoap qvzvm service method-action: enableUser http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/enableUser
int __qvzvm__enableUser(
    _qvzvm__enableUser *qvzvm__enableUser,
    _qvzvm__enableUserResponse *qvzvm__enableUserResponse);
//gsoap qvzvm service method-action: removeUser http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeUser
int __qvzvm__removeUser(
    _qvzvm__removeUser *qvzvm__removeUser,
    _qvzvm__removeUserResponse *qvzvm__removeUserResponse);
//gsoap qvzvm service method-action: getCurrentAccessLevel http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getCurrentAccessLevel
int __qvzvm__getCurrentAccessLevel(
    _qvzvm__getCurrentAccessLevel *qvzvm__getCurrentAccessLevel,
    _qvzvm__getCurrentAccessLevelResponse *qvzvm__getCurrentAccessLevelResponse);
//gsoap qvzvm service method-action: assumeExternalProfileControl http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/assumeExternalProfileControl
int __qvzvm__assumeExternalProfileControl(
    _qvzvd__assumeExternalProfileControl *qvzvd__assumeExternalProfileControl,
    _qvzvd__assumeExternalProfileControlResponse *qvzvd__assumeExternalProfileControlResponse);
//gsoap qvzvm service method-action: releaseExternalProfileControl http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/releaseExternalProfileControl
int __qvzvm__releaseExternalProfileControl(
    _qvzvd__releaseExternalProfileControl *qvzvd__releaseExternalProfileControl,
    _qvzvd__releaseExternalProfileControlResponse *qvzvd__releaseExternalProfileControlResponse);
//gsoap qvzvm service method-action: showDomainStatus http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showDomainStatus
int __qvzvm__showDomainStatus(
    _qvzvd__showDomainStatus *qvzvd__showDomainStatus,
    _qvzvd__showDomainStatusResponse *qvzvd__showDomainStatusResponse);
//gsoap qvzvm service method-action: showDomainOverview http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showDomainOverview
int __qvzvm__showDomainOverview(
    _qvzvd__showDomainOverview *qvzvd__showDomainOverview,
    _qvzvd__showDomainOverviewResponse *qvzvd__showDomainOverviewResponse);
//gsoap qvzvm service method-action: showManagedObjects http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/showManagedObjects
int __qvzvm__showManagedObjects(
    _qvzvd__showManagedObjects *qvzvd__showManagedObjects,
    _qvzvd__showManagedObjectsResponse *qvzvd__showManagedObjectsResponse);
//gsoap qvzvm service method-action: importLocalEnclosure http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/importLocalEnclosure
int __qvzvm__importLocalEnclosure(
    _qvzvd__importLocalEnclosure *qvzvd__importLocalEnclosure,
    _qvzvd__importLocalEnclosureResponse *qvzvd__importLocalEnclosureResponse);
//gsoap qvzvm service method-action: authenticateLocalEnclosure http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/authenticateLocalEnclosure
int __qvzvm__authenticateLocalEnclosure(
    _qvzvd__authenticateLocalEnclosure *qvzvd__authenticateLocalEnclosure,
    _qvzvd__authenticateLocalEnclosureResponse *qvzvd__authenticateLocalEnclosureResponse);
//gsoap qvzvm service method-action: importRemoteEnclosure http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/importRemoteEnclosure
int __qvzvm__importRemoteEnclosure(
    _qvzvd__importRemoteEnclosure *qvzvd__importRemoteEnclosure,
    _qvzvd__importRemoteEnclosureResponse *qvzvd__importRemoteEnclosureResponse);
//gsoap qvzvm service method-action: authenticateRemoteEnclosure http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/authenticateRemoteEnclosure
int __qvzvm__authenticateRemoteEnclosure(
    _qvzvd__authenticateRemoteEnclosure *qvzvd__authenticateRemoteEnclosure,
    _qvzvd__authenticateRemoteEnclosureResponse *qvzvd__authenticateRemoteEnclosureResponse);
//gsoap qvzvm service method-action: replaceEnclosure http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/replaceEnclosure
int __qvzvm__replaceEnclosure(
    _qvzvd__replaceEnclosure *qvzvd__replaceEnclosure,
    _qvzvd__replaceEnclosureResponse *qvzvd__replaceEnclosureResponse);
//gsoap qvzvm service method-action: pressPhysicalServerPowerButton http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/pressPhysicalServerPowerButton
int __qvzvm__pressPhysicalServerPowerButton(
    _qvzvd__pressPhysicalServerPowerButton *qvzvd__pressPhysicalServerPowerButton,
    _qvzvd__pressPhysicalServerPowerButtonResponse *qvzvd__pressPhysicalServerPowerButtonResponse);
//gsoap qvzvm service method-action: getZvEnclosures http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvEnclosures
int __qvzvm__getZvEnclosures(
    _qvzvd__getZvEnclosures *qvzvd__getZvEnclosures,
    _qvzvd__getZvEnclosuresResponse *qvzvd__getZvEnclosuresResponse);
//gsoap qvzvm service method-action: getZvDeviceBays http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvDeviceBays
int __qvzvm__getZvDeviceBays(
    _qvzvd__getZvDeviceBays *qvzvd__getZvDeviceBays,
    _qvzvd__getZvDeviceBaysResponse *qvzvd__getZvDeviceBaysResponse);
//gsoap qvzvm service method-action: getZvPhysicalServers http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getZvPhysicalServers
int __qvzvm__getZvPhysicalServers(
    _qvzvd__getZvPhysicalServers *qvzvd__getZvPhysicalServers,
    _qvzvd__getZvPhysicalServersResponse *qvzvd__getZvPhysicalServersResponse);
//gsoap qvzvm service method-action: resetZvm http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/resetZvm
int __qvzvm__resetZvm(
    _qvzvd__resetZvm *qvzvd__resetZvm,
    _qvzvd__resetZvmResponse *qvzvd__resetZvmResponse);
//gsoap qvzvm service method-action: deleteManagedObjects http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/deleteManagedObjects
int __qvzvm__deleteManagedObjects(
    _qvzvd__deleteManagedObjects *qvzvd__deleteManagedObjects,
    _qvzvd__deleteManagedObjectsResponse *qvzvd__deleteManagedObjectsResponse);
//gsoap qvzvm service method-action: userLogOut http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/userLogOut
int __qvzvm__userLogOut(
    _qvzvm__userLogOut *qvzvm__userLogOut,
    _qvzvm__userLogOutResponse *qvzvm__userLogOutResponse);
//gsoap qvzvm service method-action: userLogIn http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/userLogIn
int __qvzvm__userLogIn(
    _qvzvm__userLogIn *qvzvm__userLogIn,
    _qvzvm__userLogInResponse *qvzvm__userLogInResponse);
//gsoap qvzvm service method-action: addMacUserPool http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/addMacUserPool
int __qvzvm__addMacUserPool(
    _qvzvm__addMacUserPool *qvzvm__addMacUserPool,
    _qvzvm__addMacUserPoolResponse *qvzvm__addMacUserPoolResponse);
//gsoap qvzvm service method-action: updateMacUserPool http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateMacUserPool
int __qvzvm__updateMacUserPool(
    _qvzvm__updateMacUserPool *qvzvm__updateMacUserPool,
    _qvzvm__updateMacUserPoolResponse *qvzvm__updateMacUserPoolResponse);
//gsoap qvzvm service method-action: addWwnUserPool http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/addWwnUserPool
int __qvzvm__addWwnUserPool(
    _qvzvm__addWwnUserPool *qvzvm__addWwnUserPool,
    _qvzvm__addWwnUserPoolResponse *qvzvm__addWwnUserPoolResponse);
//gsoap qvzvm service method-action: updateWwnUserPool http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateWwnUserPool
int __qvzvm__updateWwnUserPool(
    _qvzvm__updateWwnUserPool *qvzvm__updateWwnUserPool,
    _qvzvm__updateWwnUserPoolResponse *qvzvm__updateWwnUserPoolResponse);
//gsoap qvzvm service method-action: resetStatistics http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/resetStatistics
int __qvzvm__resetStatistics(
    _qvzvm__resetStatistics *qvzvm__resetStatistics,
    _qvzvm__resetStatisticsResponse *qvzvm__resetStatisticsResponse);
//gsoap qvzvm service method-action: pressServerPowerButton http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/pressServerPowerButton
int __qvzvm__pressServerPowerButton(
    _qvzvm__pressServerPowerButton *qvzvm__pressServerPowerButton,
    _qvzvm__pressServerPowerButtonResponse *qvzvm__pressServerPowerButtonResponse);
//gsoap qvzvm service method-action: setServerPowerButton http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setServerPowerButton
int __qvzvm__setServerPowerButton(
    _qvzvm__setServerPowerButton *qvzvm__setServerPowerButton,
    _qvzvm__setServerPowerButtonResponse *qvzvm__setServerPowerButtonResponse);
//gsoap qvzvm service method-action: setLed http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setLed
int __qvzvm__setLed(
    _qvzvm__setLed *qvzvm__setLed,
    _qvzvm__setLedResponse *qvzvm__setLedResponse);
//gsoap qvzvm service method-action: createUnsharedEnetNetwork http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/createUnsharedEnetNetwork
int __qvzvm__createUnsharedEnetNetwork(
    _qvzvm__createUnsharedEnetNetwork *qvzvm__createUnsharedEnetNetwork,
    _qvzvm__createUnsharedEnetNetworkResponse *qvzvm__createUnsharedEnetNetworkResponse);
//gsoap qvzvm service method-action: createEnetNetwork http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/createEnetNetwork
int __qvzvm__createEnetNetwork(
    _qvzvm__createEnetNetwork *qvzvm__createEnetNetwork,
    _qvzvm__createEnetNetworkResponse *qvzvm__createEnetNetworkResponse);
//gsoap qvzvm service method-action: removeEnetModuleUplinkPortSet http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeEnetModuleUplinkPortSet
int __qvzvm__removeEnetModuleUplinkPortSet(
    _qvzvm__removeEnetModuleUplinkPortSet *qvzvm__removeEnetModuleUplinkPortSet,
    _qvzvm__removeEnetModuleUplinkPortSetResponse *qvzvm__removeEnetModuleUplinkPortSetResponse);
//gsoap qvzvm service method-action: removeFcModule http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeFcModule
int __qvzvm__removeFcModule(
    _qvzvm__removeFcModule *qvzvm__removeFcModule,
    _qvzvm__removeFcModuleResponse *qvzvm__removeFcModuleResponse);
//gsoap qvzvm service method-action: removeEnetModule http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeEnetModule
int __qvzvm__removeEnetModule(
    _qvzvm__removeEnetModule *qvzvm__removeEnetModule,
    _qvzvm__removeEnetModuleResponse *qvzvm__removeEnetModuleResponse);
//gsoap qvzvm service method-action: destroyDomain http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/destroyDomain
int __qvzvm__destroyDomain(
    _qvzvm__destroyDomain *qvzvm__destroyDomain,
    _qvzvm__destroyDomainResponse *qvzvm__destroyDomainResponse);
//gsoap qvzvm service method-action: removeEnetNetwork http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeEnetNetwork
int __qvzvm__removeEnetNetwork(
    _qvzvm__removeEnetNetwork *qvzvm__removeEnetNetwork,
    _qvzvm__removeEnetNetworkResponse *qvzvm__removeEnetNetworkResponse);
//gsoap qvzvm service method-action: updateEnetModuleUplinkPortSet http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateEnetModuleUplinkPortSet
int __qvzvm__updateEnetModuleUplinkPortSet(
    _qvzvm__updateEnetModuleUplinkPortSet *qvzvm__updateEnetModuleUplinkPortSet,
    _qvzvm__updateEnetModuleUplinkPortSetResponse *qvzvm__updateEnetModuleUplinkPortSetResponse);
//gsoap qvzvm service method-action: updateUnsharedEnetNetwork http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateUnsharedEnetNetwork
int __qvzvm__updateUnsharedEnetNetwork(
    _qvzvm__updateUnsharedEnetNetwork *qvzvm__updateUnsharedEnetNetwork,
    _qvzvm__updateUnsharedEnetNetworkResponse *qvzvm__updateUnsharedEnetNetworkResponse);
//gsoap qvzvm service method-action: updateEnetNetwork http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateEnetNetwork
int __qvzvm__updateEnetNetwork(
    _qvzvm__updateEnetNetwork *qvzvm__updateEnetNetwork,
    _qvzvm__updateEnetNetworkResponse *qvzvm__updateEnetNetworkResponse);
//gsoap qvzvm service method-action: createEnetModuleUplinkPortSet http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/createEnetModuleUplinkPortSet
int __qvzvm__createEnetModuleUplinkPortSet(
    _qvzvm__createEnetModuleUplinkPortSet *qvzvm__createEnetModuleUplinkPortSet,
    _qvzvm__createEnetModuleUplinkPortSetResponse *qvzvm__createEnetModuleUplinkPortSetResponse);
//gsoap qvzvm service method-action: updateServerZvProfile http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/updateServerZvProfile
int __qvzvm__updateServerZvProfile(
    _qvzvm__updateServerZvProfile *qvzvm__updateServerZvProfile,
    _qvzvm__updateServerZvProfileResponse *qvzvm__updateServerZvProfileResponse);
//gsoap qvzvm service method-action: checkpointState http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/checkpointState
int __qvzvm__checkpointState(
    _qvzvm__checkpointState *qvzvm__checkpointState,
    _qvzvm__checkpointStateResponse *qvzvm__checkpointStateResponse);
//gsoap qvzvm service method-action: createServerZvProfile http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/createServerZvProfile
int __qvzvm__createServerZvProfile(
    _qvzvm__createServerZvProfile *qvzvm__createServerZvProfile,
    _qvzvm__createServerZvProfileResponse *qvzvm__createServerZvProfileResponse);
//gsoap qvzvm service method-action: removeServerZvProfile http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/removeServerZvProfile
int __qvzvm__removeServerZvProfile(
    _qvzvm__removeServerZvProfile *qvzvm__removeServerZvProfile,
    _qvzvm__removeServerZvProfileResponse *qvzvm__removeServerZvProfileResponse);
//gsoap qvzvm service method-action: assignServerZvProfileToBay http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/assignServerZvProfileToBay
int __qvzvm__assignServerZvProfileToBay(
    _qvzvd__assignServerZvProfileToBay *qvzvd__assignServerZvProfileToBay,
    _qvzvd__assignServerZvProfileToBayResponse *qvzvd__assignServerZvProfileToBayResponse);
//gsoap qvzvm service method-action: assignServerZvProfile http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/assignServerZvProfile
int __qvzvm__assignServerZvProfile(
    _qvzvm__assignServerZvProfile *qvzvm__assignServerZvProfile,
    _qvzvm__assignServerZvProfileResponse *qvzvm__assignServerZvProfileResponse);
//gsoap qvzvm service method-action: retrieveStateChangeCounters http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/retrieveStateChangeCounters
int __qvzvm__retrieveStateChangeCounters(
    _qvzvm__retrieveStateChangeCounters *qvzvm__retrieveStateChangeCounters,
    _qvzvm__retrieveStateChangeCountersResponse *qvzvm__retrieveStateChangeCountersResponse);
//gsoap qvzvm service method-action: findEnclosure http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/findEnclosure
int __qvzvm__findEnclosure(
    _qvzvm__findEnclosure *qvzvm__findEnclosure,
    _qvzvm__findEnclosureResponse *qvzvm__findEnclosureResponse);
//gsoap qvzvm service method-action: performTestAction http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/performTestAction
int __qvzvm__performTestAction(
    _qvzvm__performTestAction *qvzvm__performTestAction,
    _qvzvm__performTestActionResponse *qvzvm__performTestActionResponse);
//gsoap qvzvm service method-action: changeEnclosureZvMode http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/changeEnclosureZvMode
int __qvzvm__changeEnclosureZvMode(
    _qvzvm__changeEnclosureZvMode *qvzvm__changeEnclosureZvMode,
    _qvzvm__changeEnclosureZvModeResponse *qvzvm__changeEnclosureZvModeResponse);
//gsoap qvzvm service method-action: importEnclosure http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/importEnclosure
int __qvzvm__importEnclosure(
    _qvzvm__importEnclosure *qvzvm__importEnclosure,
    _qvzvm__importEnclosureResponse *qvzvm__importEnclosureResponse);
//gsoap qvzvm service method-action: setPortMirror http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/setPortMirror
int __qvzvm__setPortMirror(
    _qvzvm__setPortMirror *qvzvm__setPortMirror,
    _qvzvm__setPortMirrorResponse *qvzvm__setPortMirrorResponse);
//gsoap qvzvm service method-action: getPortMirror http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/getPortMirror
int __qvzvm__getPortMirror(
    _qvzvm__getPortMirror *qvzvm__getPortMirror,
    _qvzvm__getPortMirrorResponse *qvzvm__getPortMirrorResponse);
