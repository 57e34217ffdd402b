// Interface definition of the Bayward SOAP service, the input of soapcpp2.
//
// soapcpp2 numbers every type in the order in which it first meets it: a
// struct or enum at its declaration, a pointer type at its first use, an
// operation and then its request struct at the function declaration. The
// dispatch code and the type-id catalogue test rely on those numbers, so the
// order of every declaration here and in the imported files is part of the
// interface: never reorder, insert or remove a declaration; a new type goes
// at the end of this file.
//
// Notation: a member marked 1 is required (written as xsi:nil when null, and
// demanded when reading strictly); a text member with = "" keeps the empty
// text when a reply leaves it out. Text attributes are never marked 1: this
// generator then writes an empty attribute for a null text, where the
// Bayward leaves the attribute out.

//gsoap qvbw schema namespace: qvbw.xsd
//gsoap qvbw schema elementForm: qualified
//gsoap qvbw schema attributeForm: qualified
//gsoap qvbw service name: bayward
//gsoap qvbw service style: document
//gsoap qvbw service encoding: literal
//gsoap wsse schema namespace: http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd
//gsoap wsse schema form: qualified
//gsoap wsu schema namespace: http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd
//gsoap wsu schema form: qualified

#import "interface/Primitives.h"
#import "interface/SecurityHeader.h"
#import "interface/Common.h"
#import "interface/RackAndRemoteSupport.h"
#import "interface/Enclosure.h"
#import "interface/BaywardModules.h"
#import "interface/Users.h"
#import "interface/Power.h"
#import "interface/ThermalAndFirmware.h"
#import "interface/Blades.h"
#import "interface/InterconnectTrays.h"
#import "interface/SnmpAndNetwork.h"
#import "interface/FilesAndLcd.h"
#import "interface/BayIpAddressing.h"
#import "interface/VlanAndDirectory.h"
#import "interface/Certificates.h"
#import "interface/Media.h"
#import "interface/Events.h"
#import "interface/Fault.h"

// The domain-manager binding's session token joins the security header
// below every Bayward declaration (the fault structs included), as a second
// declaration of the mutable _wsse__Security. soapcpp2 merges the member into
// the struct that already holds id 33; the token and the pointer to it take
// ids from 1804 on, so no Bayward id moves (the type-id catalogue test
// checks it).

// The domain manager's session token, carried in the same wsse:Security block. Unlike the
// Bayward, the domain manager expects the block marked mustUnderstand, so its requests put the
// block into the second header member, which is written with that mark; replies are read into
// the first. Declared here, after every Bayward declaration, so no Bayward id moves.
//gsoap qvzvm schema namespace: http://zvm.invalid/dvz/net/zvm/resourceModel
//gsoap qvzvm schema form: qualified
struct _qvzvm__QvZvmSessionKeyToken {
    xsd__string zvmSessionKey 1;
    int *wsu__Id 0;
};

mutable struct _wsse__Security {
    struct _qvzvm__QvZvmSessionKeyToken *qvzvm__QvZvmSessionKeyToken;
};

mutable struct SOAP_ENV__Header {
    mustUnderstand struct _wsse__Security *wsse__Security_;
};
