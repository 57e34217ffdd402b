#pragma once
// The 659 classes of the domain manager's interface in catalogue order: the n-th class
// (counted from 0) holds the type id 21 + n. Test data, written from the interface's catalogue
// independently of zvm.h.

// Data laid out by hand.
// clang-format off
// X(class): one entry per class.
#define TAVU_ZVM_CLASS_CATALOGUE(X)                                                                \
    X(qvzvm__ZvEvent) X(qvzvm__ArrayOfZvEvents) X(qvzvm__ArrayOfZvObjectType) X(qvzvm__extraData)  \
    X(qvzvm__x509CertificateInfo) X(qvzvm__certificates) X(qvzvm__ArrayOfX509CertificateInfo)      \
    X(qvzvm__userPermissions) X(qvzvm__userInfo) X(qvzvm__userSession)                             \
    X(qvzvm__QvZvmSessionKeyToken) X(qvzvm__faultInfo) X(qvzvm__sysLog) X(qvzvm__FwVersionInfo)    \
    X(qvzvm__FwImageInfo) X(qvzvm__FwUpdateStatus) X(qvzvm__trapInfo) X(qvzvm__trapInfoArray)      \
    X(qvzvm__snmpInfo) X(qvzvm__ServerBayStatus) X(qvzvm__ServerBayInfo) X(qvzvm__ServerBay)       \
    X(qvzvm__ServerZvPersonalityRange) X(qvzvm__FcModulePortConfig) X(qvzvm__FcModulePortStatus)   \
    X(qvzvm__FcModulePortInfo) X(qvzvm__FcModulePort) X(qvzvm__ArrayOfFcModulePort)                \
    X(qvzvm__FcZvModuleG1Status) X(qvzvm__FcZvModuleG1Info) X(qvzvm__FcAdjacentZvModule)           \
    X(qvzvm__ArrayOfFcAdjacentZvModule) X(qvzvm__FcZvModuleG1) X(qvzvm__ArrayOfFcZvModuleG1)       \
    X(qvzvm__FcFabricStatus) X(qvzvm__FcFabricInfo) X(qvzvm__FcFabricConfig) X(qvzvm__FcFabric)    \
    X(qvzvm__ArrayOfFcFabric) X(qvzvm__FcFabricCollectionStatus) X(qvzvm__FcFabricCollectionInfo)  \
    X(qvzvm__FcFabricCollectionConfig) X(qvzvm__FcFabricCollection) X(qvzvm__FcServerPortStatus)   \
    X(qvzvm__FcServerPortInfo) X(qvzvm__FcServerPort) X(qvzvm__ArrayOfFcServerPort)                \
    X(qvzvm__ArrayOfFcInitiatorStatus) X(qvzvm__FcZvProfileConnectionStatus)                       \
    X(qvzvm__ArrayOfFcBootTargetConfigs) X(qvzvm__ArrayOfFcInitiatorConfigs)                       \
    X(qvzvm__FcZvProfileConnectionConfig) X(qvzvm__FcZvProfileConnection)                          \
    X(qvzvm__EnetNetworkSummary) X(qvzvm__EnetNetworkServerSummary)                                \
    X(qvzvm__EnetModulePortConfigIn) X(qvzvm__EnetModulePortPluggableConnectorInformation)         \
    X(qvzvm__EnetModulePortStatistics) X(qvzvm__EnetModulePortStatus)                              \
    X(qvzvm__EnetModulePortConfig) X(qvzvm__EnetModulePortInfo) X(qvzvm__EnetServerPortStatus)     \
    X(qvzvm__EnetServerPortInfo) X(qvzvm__EnetServerPort) X(qvzvm__EnetZvProfileConnectionInfo)    \
    X(qvzvm__EnetZvProfileConnectionConfig) X(qvzvm__EnetZvProfileConnection)                      \
    X(qvzvm__ZvDomainStatus) X(qvzvm__ZvDomainConfig) X(qvzvm__ZvDomainInfo)                       \
    X(qvzvm__ServerBladeInfo) X(qvzvm__ArrayOfFwUpdateStatus) X(qvzvm__ArrayOfFwImageInfo)         \
    X(qvzvm__ArrayOfServerBay) X(qvzvm__ArrayOfEnetModulePortConfigIn)                             \
    X(qvzvm__ArrayOfEnetModulePortConfig) X(qvzvm__ArrayOfServerBladeInfo)                         \
    X(qvzvm__ArrayOfEnetServerPort) X(qvzvm__PhysicalServerConfig) X(qvzvm__PhysicalServerStatus)  \
    X(qvzvm__PhysicalServerInfo) X(qvzvm__SNMPInfo) X(qvzvm__EnclosureStatus)                      \
    X(qvzvm__ipv6AddressArray) X(qvzvm__EnclosureInfo) X(qvzvm__EnetNetworkCollectionStatus)       \
    X(qvzvm__EnetNetworkCollectionInfo) X(qvzvm__EnetNetworkCollectionConfig)                      \
    X(qvzvm__EnetNetworkStatus) X(qvzvm__EnetNetworkInfo) X(qvzvm__EnetNetworkConfig)              \
    X(qvzvm__EnetModulePort) X(qvzvm__TrapInfo) X(qvzvm__ArrayOfServerZvPersonalityRange)          \
    X(qvzvm__ArrayOfTrapInfo) X(qvzvm__ArrayOfFcZvProfileConnection)                               \
    X(qvzvm__ArrayOfEnetZvProfileConnection) X(qvzvm__ArrayOfEnetModulePort)                       \
    X(qvzvm__EnetInterConnectLink) X(qvzvm__ArrayOfEnetInterConnectLink)                           \
    X(qvzvm__EnetModuleUplinkPortSetStatus) X(qvzvm__EnetModuleUplinkPortSetInfo)                  \
    X(qvzvm__EnetModuleUplinkPortSetConfig) X(qvzvm__UnknownModuleStatus)                          \
    X(qvzvm__UnknownModuleInfo) X(qvzvm__EnetZvModuleG1Status) X(qvzvm__EnetZvModuleG1Info)        \
    X(qvzvm__EnetModuleUplinkPortSet) X(qvzvm__UnknownModule) X(qvzvm__EnetZvModuleG1)             \
    X(qvzvm__EnetNetwork) X(qvzvm__EnetNetworkCollection) X(qvzvm__PhysicalServer)                 \
    X(qvzvm__ServerZvProfileStatus) X(qvzvm__ServerZvProfileInfo) X(qvzvm__ServerZvProfileConfig)  \
    X(qvzvm__ServerZvProfile) X(qvzvm__Enclosure) X(qvzvm__ArrayOfEnetModuleUplinkPortSet)         \
    X(qvzvm__ArrayOfEnetNetwork) X(qvzvm__ArrayOfEnetZvModuleG1) X(qvzvm__ArrayOfUnknownModule)    \
    X(qvzvm__ArrayOfPhysicalServer) X(qvzvm__ArrayOfServerZvProfile) X(qvzvm__ArrayOfEnclosure)    \
    X(qvzvm__userInfoArray) X(qvzvm__userSessionArray) X(qvzvm__PhysicalResourceCollection)        \
    X(qvzvm__LogicalResourceCollection) X(qvzvm__ZvDomain) X(qvzvm__EnetMirrorDownlinkConfig)      \
    X(qvzvm__ArrayOfEnetMirrorDownlinkConfig) X(qvzvm__EnetPortMirrorConfig)                       \
    X(qvzvm__stagedFirmwareInfo) X(qvzvm__fwModeInfo) X(qvzvm__featureInfo)                        \
    X(qvzvm__SetXmlConfigBlob) X(qvzvm__ArrayOfSetXmlConfigBlob)                                   \
    X(qvzvm__SetXmlConfigBlobResponse) X(qvzvm__ArrayOfSetXmlConfigBlobResponse)                   \
    X(qvzvm__GetXmlConfigBlob) X(qvzvm__ArrayOfGetXmlConfigBlob)                                   \
    X(qvzvm__GetXmlConfigBlobResponse) X(qvzvm__ArrayOfGetXmlConfigBlobResponse)                   \
    X(_qvzvm__isLDAPUser) X(_qvzvm__isLDAPUserResponse) X(_qvzvm__isRADIUSUser)                    \
    X(_qvzvm__isRADIUSUserResponse) X(_qvzvm__isTACACSUser) X(_qvzvm__isTACACSUserResponse)        \
    X(_qvzvm__testRADIUSConfig) X(_qvzvm__testRADIUSConfigResponse) X(_qvzvm__testTACACSConfig)    \
    X(_qvzvm__testTACACSConfigResponse) X(_qvzvm__recoverEnclosureCredentials)                     \
    X(_qvzvm__recoverStaleConfiguration) X(_qvzvm__resetHtmlServer)                                \
    X(_qvzvm__queryStagedFirmware) X(_qvzvm__queryStagedFirmwareReleaseNotes)                      \
    X(_qvzvm__queryStagedFirmwareImages) X(_qvzvm__queryStagedFirmwareImageReleaseNotes)           \
    X(_qvzvm__deployZvEthernetModuleFirmware)                                                      \
    X(_qvzvm__queryZvEthernetModuleFirmwareUpdateStatuses)                                         \
    X(_qvzvm__queryZvEthernetModuleFirmwareUpdateStatus) X(_qvzvm__deployZvFcModuleFirmware)       \
    X(_qvzvm__queryZvFcModuleFirmwareUpdateStatuses)                                               \
    X(_qvzvm__queryZvFcModuleFirmwareUpdateStatus) X(_qvzvm__activateZvEthernetModuleFirmware)     \
    X(_qvzvm__showEnetZvModuleDump) X(_qvzvm__recoverEnclosureCredentialsResponse)                 \
    X(_qvzvm__recoverStaleConfigurationResponse) X(_qvzvm__resetHtmlServerResponse)                \
    X(_qvzvm__queryStagedFirmwareResponse) X(_qvzvm__queryStagedFirmwareReleaseNotesResponse)      \
    X(_qvzvm__queryStagedFirmwareImagesResponse)                                                   \
    X(_qvzvm__queryStagedFirmwareImageReleaseNotesResponse)                                        \
    X(_qvzvm__deployZvFcModuleFirmwareResponse)                                                    \
    X(_qvzvm__queryZvFcModuleFirmwareUpdateStatusesResponse)                                       \
    X(_qvzvm__queryZvFcModuleFirmwareUpdateStatusResponse)                                         \
    X(_qvzvm__deployZvEthernetModuleFirmwareResponse)                                              \
    X(_qvzvm__queryZvEthernetModuleFirmwareUpdateStatusesResponse)                                 \
    X(_qvzvm__queryZvEthernetModuleFirmwareUpdateStatusResponse)                                   \
    X(_qvzvm__activateZvEthernetModuleFirmwareResponse) X(_qvzvm__showEnetZvModuleDumpResponse)    \
    X(_qvzvm__getCertificateInfoArray) X(_qvzvm__getCertificateInfoArrayResponse)                  \
    X(_qvzvm__testLDAPConfig) X(_qvzvm__testLDAPConfigResponse) X(_qvzvm__getSslCertificateInfo)   \
    X(_qvzvm__getSslCertificateInfoResponse) X(_qvzvm__createCertificateRequest)                   \
    X(_qvzvm__createCertificateRequestResponse) X(_qvzvm__createSelfSignedCertificate)             \
    X(_qvzvm__createSelfSignedCertificateResponse) X(_qvzvm__lockFirmwareUpdate)                   \
    X(_qvzvm__lockFirmwareUpdateResponse) X(_qvzvm__stageFirmware)                                 \
    X(_qvzvm__stageFirmwareResponse) X(_qvzvm__deployAndActivateFirmware)                          \
    X(_qvzvm__deployAndActivateFirmwareResponse) X(_qvzvm__queryFirmwareUpdateStatuses)            \
    X(_qvzvm__queryFirmwareUpdateStatusesResponse) X(_qvzvm__clearFirmwareUpdate)                  \
    X(_qvzvm__clearFirmwareUpdateResponse) X(_qvzvm__acknowledgeFirmwareUpdate)                    \
    X(_qvzvm__acknowledgeFirmwareUpdateResponse) X(_qvzvm__acknowledgeFirmwareUpdateError)         \
    X(_qvzvm__acknowledgeFirmwareUpdateErrorResponse) X(_qvzvm__removeCertificate)                 \
    X(_qvzvm__removeCertificateResponse) X(_qvzvm__downloadCertificate)                            \
    X(_qvzvm__downloadCertificateResponse) X(_qvzvm__setCertificate)                               \
    X(_qvzvm__setCertificateResponse) X(_qvzvm__getDomainMode) X(_qvzvm__getDomainModeResponse)    \
    X(_qvzvm__getSysLog) X(_qvzvm__getSysLogResponse) X(_qvzvm__updateMacUserPool)                 \
    X(_qvzvm__addMacUserPool) X(_qvzvm__updateWwnUserPool) X(_qvzvm__addWwnUserPool)               \
    X(_qvzvm__resetStatistics) X(_qvzvm__getCurrentAccessLevel)                                    \
    X(_qvzvm__getCurrentAccessLevelResponse) X(_qvzvm__addUser) X(_qvzvm__addUserResponse)         \
    X(_qvzvm__removeUser) X(_qvzvm__removeUserResponse) X(_qvzvm__enableUser)                      \
    X(_qvzvm__enableUserResponse) X(_qvzvm__disableUser) X(_qvzvm__disableUserResponse)            \
    X(_qvzvm__setUserPassword) X(_qvzvm__setUserPasswordResponse) X(_qvzvm__getUsers)              \
    X(_qvzvm__getUsersResponse) X(_qvzvm__getUserSessions) X(_qvzvm__getUserSessionsResponse)      \
    X(_qvzvm__modUser) X(_qvzvm__modUserResponse) X(_qvzvm__userLogOut)                            \
    X(_qvzvm__userLogOutResponse) X(_qvzvm__userLogIn) X(_qvzvm__userLogInResponse)                \
    X(_qvzvm__getUserInfo) X(_qvzvm__getUserInfoResponse) X(_qvzvm__registerForZvEvents)           \
    X(_qvzvm__registerForZvEventsResponse) X(_qvzvm__unregisterForZvEvents)                        \
    X(_qvzvm__unregisterForZvEventsResponse) X(_qvzvm__getZvEvents)                                \
    X(_qvzvm__getZvEventsResponse) X(_qvzvm__pressServerPowerButton)                               \
    X(_qvzvm__setServerPowerButton) X(_qvzvm__setLed) X(_qvzvm__createUnsharedEnetNetwork)         \
    X(_qvzvm__createEnetNetwork) X(_qvzvm__removeFcModule)                                         \
    X(_qvzvm__removeEnetModuleUplinkPortSet) X(_qvzvm__removeEnetModule) X(_qvzvm__destroyDomain)  \
    X(_qvzvm__removeEnetNetwork) X(_qvzvm__updateEnetModuleUplinkPortSet)                          \
    X(_qvzvm__updateEnetNetwork) X(_qvzvm__updateUnsharedEnetNetwork)                              \
    X(_qvzvm__createEnetModuleUplinkPortSet) X(_qvzvm__updateServerZvProfile)                      \
    X(_qvzvm__checkpointState) X(_qvzvm__createServerZvProfile) X(_qvzvm__removeServerZvProfile)   \
    X(_qvzvm__updateFcFabric) X(_qvzvm__updateFcFabricCollection)                                  \
    X(_qvzvm__updateEnetNetworkCollection) X(_qvzvm__showSNMPInfo) X(_qvzvm__updateSNMPInfo)       \
    X(_qvzvm__updateZvDomainStaticIpSettings) X(_qvzvm__updateZvDomain) X(_qvzvm__disableUserDb)   \
    X(_qvzvm__disableUserDbResponse) X(_qvzvm__enableUserDb) X(_qvzvm__enableUserDbResponse)       \
    X(_qvzvm__isEnabledUserDb) X(_qvzvm__isEnabledUserDbResponse) X(_qvzvm__refreshStatus)         \
    X(_qvzvm__showZvDomain) X(_qvzvm__showFcModulePort) X(_qvzvm__showEnetModulePort)              \
    X(_qvzvm__showEnetModulePorts) X(_qvzvm__showEnetModuleUplinkPortSet)                          \
    X(_qvzvm__showEnetModuleUplinkPortSets) X(_qvzvm__showEnetNetworkCollection)                   \
    X(_qvzvm__showFcFabricCollection) X(_qvzvm__showFcFabric) X(_qvzvm__showFcAdjacentZvModules)   \
    X(_qvzvm__showFcFabrics) X(_qvzvm__showEnetNetwork) X(_qvzvm__showEnetNetworks)                \
    X(_qvzvm__showEnetInterConnectLinks) X(_qvzvm__showLogicalResourceCollection)                  \
    X(_qvzvm__showServerBay) X(_qvzvm__showServerBays) X(_qvzvm__showPhysicalServer)               \
    X(_qvzvm__showPhysicalServers) X(_qvzvm__showUnknownModule) X(_qvzvm__showUnknownModules)      \
    X(_qvzvm__showFcZvModuleG1s) X(_qvzvm__showEnetZvModuleG1s) X(_qvzvm__setXmlConfig)            \
    X(_qvzvm__setXmlConfigResponse) X(_qvzvm__getXmlConfig) X(_qvzvm__getXmlConfigResponse)        \
    X(_qvzvm__showEnclosure) X(_qvzvm__showEnclosures) X(_qvzvm__showServerZvProfile)              \
    X(_qvzvm__showServerZvProfiles) X(_qvzvm__assignServerZvProfile) X(_qvzvm__findEnclosure)      \
    X(_qvzvm__retrieveStateChangeCounters) X(_qvzvm__performTestAction)                            \
    X(_qvzvm__performTestActionResponse) X(_qvzvm__changeEnclosureZvMode)                          \
    X(_qvzvm__importEnclosure) X(_qvzvm__showServerZvProfileResponse)                              \
    X(_qvzvm__showServerZvProfilesResponse) X(_qvzvm__showEnclosureResponse)                       \
    X(_qvzvm__showEnclosuresResponse) X(_qvzvm__showUnknownModuleResponse)                         \
    X(_qvzvm__showUnknownModulesResponse) X(_qvzvm__showFcZvModuleG1sResponse)                     \
    X(_qvzvm__showServerBayResponse) X(_qvzvm__showServerBaysResponse)                             \
    X(_qvzvm__showPhysicalServerResponse) X(_qvzvm__showPhysicalServersResponse)                   \
    X(_qvzvm__showEnetInterConnectLinksResponse) X(_qvzvm__showEnetZvModuleG1sResponse)            \
    X(_qvzvm__showLogicalResourceCollectionResponse) X(_qvzvm__showFcZvModuleG1)                   \
    X(_qvzvm__showEnetZvModuleG1) X(_qvzvm__setPortMirror) X(_qvzvm__getPortMirror)                \
    X(_qvzvm__refreshStatusResponse) X(_qvzvm__showZvDomainResponse)                               \
    X(_qvzvm__updateFcFabricResponse) X(_qvzvm__updateFcFabricCollectionResponse)                  \
    X(_qvzvm__updateEnetNetworkCollectionResponse) X(_qvzvm__showSNMPInfoResponse)                 \
    X(_qvzvm__updateSNMPInfoResponse) X(_qvzvm__updateZvDomainStaticIpSettingsResponse)            \
    X(_qvzvm__updateZvDomainResponse) X(_qvzvm__showEnetNetworkCollectionResponse)                 \
    X(_qvzvm__showFcFabricCollectionResponse) X(_qvzvm__showFcModulePortResponse)                  \
    X(_qvzvm__showEnetModulePortResponse) X(_qvzvm__showEnetModulePortsResponse)                   \
    X(_qvzvm__showEnetModuleUplinkPortSetResponse)                                                 \
    X(_qvzvm__showEnetModuleUplinkPortSetsResponse) X(_qvzvm__showFcAdjacentZvModulesResponse)     \
    X(_qvzvm__showFcFabricsResponse) X(_qvzvm__showFcFabricResponse)                               \
    X(_qvzvm__showEnetNetworksResponse) X(_qvzvm__showEnetNetworkResponse)                         \
    X(_qvzvm__showFcZvModuleG1Response) X(_qvzvm__showEnetZvModuleG1Response)                      \
    X(_qvzvm__addMacUserPoolResponse) X(_qvzvm__updateMacUserPoolResponse)                         \
    X(_qvzvm__addWwnUserPoolResponse) X(_qvzvm__updateWwnUserPoolResponse)                         \
    X(_qvzvm__resetStatisticsResponse) X(_qvzvm__pressServerPowerButtonResponse)                   \
    X(_qvzvm__setServerPowerButtonResponse) X(_qvzvm__setLedResponse)                              \
    X(_qvzvm__createUnsharedEnetNetworkResponse) X(_qvzvm__createEnetNetworkResponse)              \
    X(_qvzvm__removeEnetModuleUplinkPortSetResponse) X(_qvzvm__removeFcModuleResponse)             \
    X(_qvzvm__removeEnetModuleResponse) X(_qvzvm__destroyDomainResponse)                           \
    X(_qvzvm__removeEnetNetworkResponse) X(_qvzvm__updateEnetModuleUplinkPortSetResponse)          \
    X(_qvzvm__updateUnsharedEnetNetworkResponse) X(_qvzvm__updateEnetNetworkResponse)              \
    X(_qvzvm__createEnetModuleUplinkPortSetResponse) X(_qvzvm__updateServerZvProfileResponse)      \
    X(_qvzvm__checkpointStateResponse) X(_qvzvm__createServerZvProfileResponse)                    \
    X(_qvzvm__removeServerZvProfileResponse) X(_qvzvm__assignServerZvProfileResponse)              \
    X(_qvzvm__findEnclosureResponse) X(_qvzvm__retrieveStateChangeCountersResponse)                \
    X(_qvzvm__changeEnclosureZvModeResponse) X(_qvzvm__importEnclosureResponse)                    \
    X(_qvzvm__setPortMirrorResponse) X(_qvzvm__getPortMirrorResponse)                              \
    X(qvzvd__CommonLogicalAttributes) X(qvzvd__FcModulePort) X(qvzvd__ArrayOfFcModulePort)         \
    X(qvzvd__FcLogicalPort) X(qvzvd__ArrayOfFcLogicalPort) X(qvzvd__FcFabric)                      \
    X(qvzvd__ArrayOfFcFabric) X(qvzvd__ArrayOfZvObjectType) X(qvzvd__UserAccessPermissions)        \
    X(qvzvd__UserConfig) X(qvzvd__ArrayOfUserConfig) X(qvzvd__ArrayOfFcPortConfig)                 \
    X(qvzvd__FcPortConfig) X(qvzvd__FcLogicalPortConfig) X(qvzvd__ArrayOfFcLogicalPortConfig)      \
    X(qvzvd__FcFabricConfig) X(qvzvd__ArrayOfFcFabricConfig) X(qvzvd__FcCommonConfig)              \
    X(qvzvd__FcCommonUniqueConfig) X(qvzvd__EnetCommonConfig) X(qvzvd__DomainCommonConfig)         \
    X(qvzvd__EnetCommonUniqueConfig) X(qvzvd__EnetUplinkSetConfig)                                 \
    X(qvzvd__ArrayOfEnetUplinkSetConfig) X(qvzvd__EnetNetworkConfig)                               \
    X(qvzvd__SharedEnetNetworkConfig) X(qvzvd__ArrayOfEnetPortConfig) X(qvzvd__EnetPortConfig)     \
    X(qvzvd__ArrayOfHwAddress) X(qvzvd__vNetVlanPair) X(qvzvd__ArrayOfvNetVlanPairs)               \
    X(qvzvd__SharedServerDownlinks) X(qvzvd__EnetZvProfileConnectionConfig)                        \
    X(qvzvd__ArrayOfEnetZvProfileConnectionConfig) X(qvzvd__ServerZvProfileConfig)                 \
    X(qvzvd__ArrayOfServerZvProfileConfig) X(qvzvd__FcZvProfileConnectionConfig)                   \
    X(qvzvd__ArrayOfFcZvProfileConnectionConfig) X(qvzvd__RemoteLogConfig)                         \
    X(qvzvd__ArrayOfRemoteLogConfig) X(qvzvd__CommonIOModuleConfig)                                \
    X(qvzvd__ArrayOfCommonIOModuleConfig) X(qvzvd__CommonUniqueConfig)                             \
    X(qvzvd__DomainUniqueConfig) X(qvzvd__TrapConfig) X(qvzvd__ArrayOfTrapConfig)                  \
    X(qvzvd__SnmpConfig) X(qvzvd__ArrayOfSharedEnetNetworkConfig)                                  \
    X(qvzvd__ArrayOfEnetNetworkConfig) X(qvzvd__HwAddressPool) X(qvzvd__ArrayOfHwAddressPool)      \
    X(qvzvd__DomainConfig) X(qvzvd__DomainProfilesConfig) X(qvzvd__DomainUsersConfig)              \
    X(qvzvd__DomainBaseConfig) X(qvzvd__LDAPConfig) X(qvzvd__RADIUSConfig) X(qvzvd__TACACSConfig)  \
    X(qvzvd__LDAPGroup) X(qvzvd__ArrayOfLDAPGroups) X(qvzvd__OperationConfig)                      \
    X(qvzvd__ArrayOfOperationConfig) X(qvzvd__RoleOperationConfig)                                 \
    X(qvzvd__ArrayOfRoleOperationConfigs) X(qvzvd__ArrayOfRoleConfigs)                             \
    X(qvzvd__ArrayOfRADIUSGroups) X(qvzvd__RADIUSGroup) X(qvzvd__StrongPasswordConfig)             \
    X(qvzvd__RoleConfig) X(qvzvd__ArrayOfCertificateConfig) X(qvzvd__AccessConfig)                 \
    X(qvzvd__ZvEvent) X(qvzvd__ArrayOfZvEvents) X(qvzvd__EnetServerPort)                           \
    X(qvzvd__ArrayOfEnetServerPort) X(qvzvd__FcServerPort) X(qvzvd__ArrayOfFcServerPort)           \
    X(qvzvd__DeviceBay) X(qvzvd__PhysicalServer) X(qvzvd__ArrayOfPhysicalServer)                   \
    X(qvzvd__Enclosure) X(qvzvd__ArrayOfEnclosure) X(qvzvd__ArrayOfDeviceBay)                      \
    X(qvzvd__ConfigurationObjectStatus) X(qvzvd__ArrayOfConfigurationObjectStatus)                 \
    X(qvzvd__ArrayOfObjectId) X(qvzvd__LastConfigurationUpdate) X(qvzvd__DomainStatus)             \
    X(qvzvd__userPermissions) X(qvzvd__userInfo) X(qvzvd__iSCSIBootVolConfig)                      \
    X(qvzvd__NetworkAddress) X(qvzvd__TargetNetworkAddress) X(qvzvd__AuthenticationConfig)         \
    X(qvzvd__iSCSIBootConfig) X(qvzvd__iSCSIInitiatorConfig) X(qvzvd__iSCSIBootParam)              \
    X(qvzvd__iSCSIZvProfileConnectionConfig) X(qvzvd__ArrayOfiSCSIZvProfileConnectionConfig)       \
    X(qvzvd__FcPhysicalPortMapping) X(qvzvd__ArrayOfFCoEZvProfileConnection)                       \
    X(qvzvd__iSCSIZvProfileConnection) X(qvzvd__ArrayOfiSCSIZvProfileConnection)                   \
    X(qvzvd__FcBootTargetConfig) X(qvzvd__FcInitiatorConfig) X(qvzvd__FcInitiatorStatus)           \
    X(qvzvd__FCoEZvProfileConnectionConfig) X(qvzvd__FCoEZvProfileConnection)                      \
    X(qvzvd__FcZvProfileConnection) X(qvzvd__ArrayOfFcZvProfileConnection)                         \
    X(qvzvd__EnetZvProfileConnection) X(qvzvd__ArrayOfEnetZvProfileConnection)                     \
    X(qvzvd__ServerZvProfile) X(qvzvd__ArrayOfServerZvProfile) X(qvzvd__NetworkAccessGroup)        \
    X(qvzvd__ArrayOfNetworkAccessGroup) X(qvzvd__NetworkAccessGroupConfig)                         \
    X(qvzvd__ArrayOfNetworkAccessGroupConfig) X(qvzvd__EnetNetworkInformation)                     \
    X(qvzvd__VirtualIdSettings) X(qvzvd__ProfileUniqueConfig) X(qvzvd__ProfileUniqueInformation)   \
    X(qvzvd__FcUniqueInformation) X(qvzvd__EnetUniqueInformation)                                  \
    X(qvzvd__DomainUniqueInformation) X(qvzvd__EnetModuleUplinkSet)                                \
    X(qvzvd__ArrayOfEnetModuleUplinkSet) X(qvzvd__CommonEnetNetworkAttributes)                     \
    X(qvzvd__EnetNetwork) X(qvzvd__TextLogFile) X(qvzvd__SharedEnetNetwork)                        \
    X(qvzvd__ArrayOfSharedEnetNetwork) X(qvzvd__ArrayOfEnetNetwork) X(qvzvd__UnknownModule)        \
    X(qvzvd__ArrayOfUnknownModule) X(qvzvd__DccInformation) X(qvzvd__DcBxInformation)              \
    X(qvzvd__PhysicalPortMapping) X(qvzvd__BayGroupOrdering) X(qvzvd__ArrayOfBayGroupOrdering)     \
    X(qvzvd__FcBayGroup) X(qvzvd__FcSlice) X(qvzvd__FcAttributes)                                  \
    X(qvzvd__CommonIoModuleAttributes) X(qvzvd__CommonPhysicalAttributes)                          \
    X(qvzvd__EnetZvModuleG1) X(qvzvd__FcZvModuleG1) X(qvzvd__ArrayOfFcZvModuleG1)                  \
    X(qvzvd__ArrayOfEnetZvModuleG1) X(qvzvd__ArrayOfFcBayGroups) X(qvzvd__ArrayOfFcSlices)         \
    X(qvzvd__EnetModulePort) X(qvzvd__ArrayOfEnetModulePort) X(qvzvd__DomainInformation)           \
    X(qvzvd__InterconnectInformationResponse) X(_qvzvd__setZvXmlBaseConfiguration)                 \
    X(_qvzvd__setZvXmlBaseConfigurationResponse) X(_qvzvd__setZvUniqueConfiguration)               \
    X(_qvzvd__getZvXmlUniqueConfiguration) X(_qvzvd__getZvXmlUniqueConfigurationResponse)          \
    X(_qvzvd__setZvXmlProfilesConfiguration) X(_qvzvd__setZvXmlProfilesConfigurationResponse)      \
    X(_qvzvd__setZvXmlUniqueConfiguration) X(_qvzvd__setZvXmlUniqueConfigurationResponse)          \
    X(_qvzvd__setZvUniqueConfigurationResponse) X(_qvzvd__getZvXmlBaseConfiguration)               \
    X(_qvzvd__getZvXmlBaseConfigurationResponse) X(_qvzvd__getZvXmlDomainConfiguration)            \
    X(_qvzvd__getZvXmlDomainConfigurationResponse) X(_qvzvd__getZvUniqueConfiguration)             \
    X(_qvzvd__getZvUniqueConfigurationResponse) X(_qvzvd__getZvXmlProfilesConfiguration)           \
    X(_qvzvd__getZvXmlProfilesConfigurationResponse) X(_qvzvd__pressPhysicalServerPowerButton)     \
    X(_qvzvd__pressPhysicalServerPowerButtonResponse) X(_qvzvd__authenticateLocalEnclosure)        \
    X(_qvzvd__authenticateLocalEnclosureResponse) X(_qvzvd__authenticateRemoteEnclosure)           \
    X(_qvzvd__authenticateRemoteEnclosureResponse) X(_qvzvd__importRemoteEnclosure)                \
    X(_qvzvd__importRemoteEnclosureResponse) X(_qvzvd__importLocalEnclosure)                       \
    X(_qvzvd__importLocalEnclosureResponse) X(_qvzvd__deleteEnetModuleUplinkSets)                  \
    X(_qvzvd__deleteEnetModuleUplinkSetsResponse) X(_qvzvd__deleteEnetNetworks)                    \
    X(_qvzvd__deleteEnetNetworksResponse) X(_qvzvd__deleteManagedObjects)                          \
    X(_qvzvd__deleteManagedObjectsResponse) X(_qvzvd__getZvPhysicalServers)                        \
    X(_qvzvd__getZvPhysicalServersResponse) X(_qvzvd__getZvEnclosures)                             \
    X(_qvzvd__getZvEnclosuresResponse) X(_qvzvd__getZvDeviceBays)                                  \
    X(_qvzvd__getZvDeviceBaysResponse) X(_qvzvd__showDomainStatus)                                 \
    X(_qvzvd__showDomainStatusResponse) X(_qvzvd__showDomainOverview)                              \
    X(_qvzvd__showDomainOverviewResponse) X(_qvzvd__assumeExternalProfileControl)                  \
    X(_qvzvd__assumeExternalProfileControlResponse) X(_qvzvd__releaseExternalProfileControl)       \
    X(_qvzvd__releaseExternalProfileControlResponse) X(_qvzvd__registerForZvEvents)                \
    X(_qvzvd__registerForZvEventsResponse) X(_qvzvd__unregisterForZvEvents)                        \
    X(_qvzvd__unregisterForZvEventsResponse) X(_qvzvd__getZvEvents)                                \
    X(_qvzvd__getZvEventsResponse) X(_qvzvd__clearUserSshKeys)                                     \
    X(_qvzvd__clearUserSshKeysResponse) X(_qvzvd__setUserSshKeys)                                  \
    X(_qvzvd__setUserSshKeysResponse) X(_qvzvd__getUserSshKeys) X(_qvzvd__getUserSshKeysResponse)  \
    X(_qvzvd__loadUserSshKeys) X(_qvzvd__loadUserSshKeysResponse) X(_qvzvd__getSshFingerprint)     \
    X(_qvzvd__getSshFingerprintResponse) X(_qvzvd__getLDAPConfig)                                  \
    X(_qvzvd__getLDAPConfigResponse) X(_qvzvd__setLDAPConfig) X(_qvzvd__setLDAPConfigResponse)     \
    X(_qvzvd__getLDAPGroups) X(_qvzvd__getLDAPGroupsResponse) X(_qvzvd__addLDAPGroup)              \
    X(_qvzvd__addLDAPGroupResponse) X(_qvzvd__modifyLDAPGroup) X(_qvzvd__modifyLDAPGroupResponse)  \
    X(_qvzvd__removeLDAPGroup) X(_qvzvd__removeLDAPGroupResponse) X(_qvzvd__resetZvm)              \
    X(_qvzvd__resetZvmResponse) X(_qvzvd__setExternalManager)                                      \
    X(_qvzvd__setExternalManagerResponse) X(_qvzvd__removeExternalManager)                         \
    X(_qvzvd__removeExternalManagerResponse) X(_qvzvd__resumeExternalManager)                      \
    X(_qvzvd__resumeExternalManagerResponse) X(_qvzvd__suspendExternalManager)                     \
    X(_qvzvd__suspendExternalManagerResponse) X(_qvzvd__setExternalManagerPassword)                \
    X(_qvzvd__setExternalManagerPasswordResponse) X(_qvzvd__showExternalManager)                   \
    X(_qvzvd__showExternalManagerResponse) X(_qvzvd__modExternalManager)                           \
    X(_qvzvd__modExternalManagerResponse) X(_qvzvd__assignServerZvProfileToBay)                    \
    X(_qvzvd__assignServerZvProfileToBayResponse) X(_qvzvd__getZvBaseConfiguration)                \
    X(_qvzvd__getZvBaseConfigurationResponse) X(_qvzvd__setZvBaseConfiguration)                    \
    X(_qvzvd__setZvBaseConfigurationResponse) X(_qvzvd__replaceEnclosure)                          \
    X(_qvzvd__replaceEnclosureResponse) X(_qvzvd__showZvFcFabrics)                                 \
    X(_qvzvd__showZvFcFabricsResponse) X(_qvzvd__showZvFcLogicalPorts)                             \
    X(_qvzvd__showZvFcLogicalPortsResponse) X(_qvzvd__sendTestLog) X(_qvzvd__sendTestLogResponse)  \
    X(_qvzvd__showManagedObjects) X(_qvzvd__showManagedObjectsResponse)                            \
    X(_qvzvd__performManagedObjectsOperation) X(_qvzvd__performManagedObjectsOperationResponse)
// clang-format on
