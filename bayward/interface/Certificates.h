// SSL certificates, SSH keys, the login banner and trust settings (ids 1528 to 1637).

struct _qvbw__getSslCertificateInfoResponse {
    // The 1 after a member is gSOAP's minimum occurrence count, not a value: the element must be
    // present, while 0 marks an optional one. Changing it changes the schema generated from this
    // header.
    struct _qvbw__x509certificateInfo sslCertificateInfo 1;
};
// In a gSOAP header a prototype describes a SOAP operation: the parameters before the last form
// the request, and the last pointer receives the reply. Nothing precedes it here, so the request
// carries no bay number; the Ex form below takes one.
int qvbw__getSslCertificateInfo(struct _qvbw__getSslCertificateInfoResponse *response);

struct _qvbw__getSslCertificateInfoExResponse {
    struct _qvbw__x509certificateInfo sslCertificateInfo 1;
    struct _qvbw__x509certificateDataEx certData 1;
};
int qvbw__getSslCertificateInfoEx(xsd__int bayNumber 1, struct _qvbw__getSslCertificateInfoExResponse *response);

struct _qvbw__createCertificateRequestResponse {
    xsd__string certificateRequest;
};
int qvbw__createCertificateRequest(struct _qvbw__createCertificateRequestResponse *response);

struct _qvbw__generateCsrResponse {
    xsd__string certificateRequest;
};

// certificateData is a pointer but is still marked 1, so the caller has to supply it. Its type has
// no subjectAlternativeName; a request that needs one goes through generateCsrEx.
int qvbw__generateCsr(xsd__int bayNumber 1, struct _qvbw__x509certificateData *certificateData 1, struct _qvbw__generateCsrResponse *response);

// Ex comes after Response here, whereas the other extended replies end in ExResponse. The struct
// name becomes the XML element name, so respelling it would break matching with the peer's
// messages.
struct _qvbw__generateCsrResponseEx {
    xsd__string certificateRequest;
};

int qvbw__generateCsrEx(xsd__int bayNumber 1, struct _qvbw__x509certificateDataEx *certificateDataEx 1, struct _qvbw__generateCsrResponseEx *response);

struct _qvbw__createSelfSignedCertificateResponse {
    // Optional, so a reply that lacks it still parses. Judge success by the int result of the
    // call, not by this text.
    xsd__string returnCodeOk 0 = "";
};
int qvbw__createSelfSignedCertificate(struct _qvbw__createSelfSignedCertificateResponse *response);

struct _qvbw__generateSelfSignedCertificateExResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__generateSelfSignedCertificateEx(xsd__int bayNumber 1, struct _qvbw__x509certificateDataEx *certificateDataEx 1, struct _qvbw__generateSelfSignedCertificateExResponse *response);

struct _qvbw__generateSelfSignedCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__generateSelfSignedCertificate(xsd__int bayNumber 1, struct _qvbw__x509certificateData *certificateData 1, struct _qvbw__generateSelfSignedCertificateResponse *response);

struct _qvbw__downloadCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__downloadCertificate(xsd__string url 1, struct _qvbw__downloadCertificateResponse *response);

struct _qvbw__downloadCertificateExResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__downloadCertificateEx(xsd__int bayNumber 1, xsd__string url 1, struct _qvbw__downloadCertificateExResponse *response);

struct _qvbw__setCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setCertificate(xsd__string certificate 1, struct _qvbw__setCertificateResponse *response);

struct _qvbw__setCertificateExResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setCertificateEx(xsd__int bayNumber 1, xsd__string certificate 1, struct _qvbw__setCertificateExResponse *response);

struct _qvbw__setSshKeysResponse {
    xsd__string returnCodeOk 0 = "";
};
// sshKeys is one string, not a counted array, so several keys have to share it; getSshKeys returns
// the same single-string form.
int qvbw__setSshKeys(xsd__string sshKeys 1, struct _qvbw__setSshKeysResponse *response);

struct _qvbw__downloadSshKeysFileResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__downloadSshKeysFile(xsd__string url 1, struct _qvbw__downloadSshKeysFileResponse *response);

struct _qvbw__getSshKeysResponse {
    xsd__string sshKeys;
};
int qvbw__getSshKeys(struct _qvbw__getSshKeysResponse *response);

struct _qvbw__getSshFingerprintResponse {
    xsd__string sshFingerprint;
};
int qvbw__getSshFingerprint(struct _qvbw__getSshFingerprintResponse *response);

struct _qvbw__clearSshKeysResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__clearSshKeys(struct _qvbw__clearSshKeysResponse *response);

// _USCORE is gSOAP's spelling for an underscore that must appear in the XML, and the part up to
// the second double underscore is only a C prefix. TRUST_USCOREBY_USCORENAME therefore travels as
// the text TRUST_BY_NAME, not as the number 1.
enum qvbw__qvKulvoTrustMode {
    qvbw__qvKulvoTrustMode__QVKULVO_USCOREDISABLED = 0,
    qvbw__qvKulvoTrustMode__TRUST_USCOREBY_USCORENAME = 1,
    qvbw__qvKulvoTrustMode__TRUST_USCOREBY_USCORECERTIFICATE = 2,
    qvbw__qvKulvoTrustMode__TRUST_USCOREALL = 3
};

struct _qvbw__xeNameList {
    // gSOAP pairs a __size member with the pointer right after it. Keep the two adjacent and in
    // step: with a count of 2, xeName[0] and xeName[1] are read.
    int __sizeXeName;
    xsd__string *xeName;
};

struct _qvbw__qvKulvoInfo {
    enum qvbw__qvKulvoTrustMode trustMode 1;
    struct _qvbw__certificates certificates 1;
    struct _qvbw__xeNameList xeNameList 1;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__bannerConfigInfo {
    enum xsd__boolean bannerEnabled 1;
    // Without an occurrence mark the text may be left out, for instance when bannerEnabled is
    // false.
    xsd__string bannerText;
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};

struct _qvbw__getLoginBannerSettingsResponse {
    struct _qvbw__bannerConfigInfo bannerConfigInfo 1;
    // A second extension list, at reply level. bannerConfigInfo has its own, so code looking for a
    // named extra has to pick the right one.
    int __sizeExtraData;
    struct _qvbw__extraData *extraData;
};
int qvbw__getLoginBannerSettings(struct _qvbw__getLoginBannerSettingsResponse *response);

struct _qvbw__setLoginBannerSettingsResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__setLoginBannerSettings(enum xsd__boolean bannerEnabled 1, xsd__string bannerText, struct _qvbw__setLoginBannerSettingsResponse *response);

struct _qvbw__setQvKulvoTrustModeResponse {
    xsd__string returnCodeOk 0 = "";
};
// Sends the mode alone. Certificates and names are altered by their own add and remove operations
// below, and getQvKulvoInfo reads all three back together.
int qvbw__setQvKulvoTrustMode(enum qvbw__qvKulvoTrustMode trustMode 1, struct _qvbw__setQvKulvoTrustModeResponse *response);

struct _qvbw__getQvKulvoInfoResponse {
    struct _qvbw__qvKulvoInfo qvKulvoInfo 1;
};
int qvbw__getQvKulvoInfo(struct _qvbw__getQvKulvoInfoResponse *response);

struct _qvbw__downloadQvKulvoCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__downloadQvKulvoCertificate(xsd__string url 1, struct _qvbw__downloadQvKulvoCertificateResponse *response);

struct _qvbw__addQvKulvoCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addQvKulvoCertificate(xsd__string qvKulvoCertificate 1, struct _qvbw__addQvKulvoCertificateResponse *response);

struct _qvbw__removeQvKulvoCertificateResponse {
    xsd__string returnCodeOk 0 = "";
};
// Removal is keyed by subject common name, not by the certificate text given to
// addQvKulvoCertificate. The name can be read from certificates.certificate[i].subjectCommonName
// in the getQvKulvoInfo reply.
int qvbw__removeQvKulvoCertificate(xsd__string subjectCommonName 1, struct _qvbw__removeQvKulvoCertificateResponse *response);

struct _qvbw__addQvKulvoXeNameResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__addQvKulvoXeName(xsd__string xeName 1, struct _qvbw__addQvKulvoXeNameResponse *response);

struct _qvbw__removeQvKulvoXeNameResponse {
    xsd__string returnCodeOk 0 = "";
};
int qvbw__removeQvKulvoXeName(xsd__string xeName 1, struct _qvbw__removeQvKulvoXeNameResponse *response);
