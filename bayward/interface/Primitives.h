// The XML Schema types of the interface. soapcpp2 creates its own built-in
// types (int 1, byte 3, string 4, _XML 5, _QName 6) before reading this file;
// the typedefs below then take ids 7 to 30.

typedef char *xsd__string;
typedef int xsd__int;
typedef short xsd__short;
// Not serialized: it only makes soapcpp2 meet the built-in unsigned int here,
// before unsigned char, which keeps ids 11 to 13 as the dispatchers expect.
// (static: soapcpp2 copies it into its headers, one copy per translation unit)
static const unsigned int qvbw_typeOrderAnchor = 0;
typedef unsigned char xsd__byte;
typedef char *xsd__dateTime;
typedef time_t xsd__dateTime_;
typedef char *xsd__base64Binary_;
typedef float xsd__float;
typedef unsigned short xsd__unsignedShort;
typedef unsigned char xsd__unsignedByte;
typedef unsigned int xsd__unsignedInt;
typedef unsigned long xsd__unsignedLong;
typedef char *xsd__hexBinary;

enum xsd__boolean { false_, true_ };

struct xsd__base64Binary {
    unsigned char *__ptr;
    int __size;
    char *id;
    char *type;
    char *options;
};
