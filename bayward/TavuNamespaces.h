#pragma once

// The one namespace table of the program (the runtime's global `namespaces`)
// is defined in TavuNamespaces.cpp and serves both SOAP bindings. The
// domain-manager URIs are built from one base so that the domain-manager
// simulator writes exactly what this table declares.

#define TAVU_ZVM_NAMESPACE_BASE "http://zvm.invalid"

namespace tavu::soapns {

inline constexpr char kZvmNamespaceBase[] = TAVU_ZVM_NAMESPACE_BASE;
inline constexpr char kZvmResourceModelNamespace[] =
    TAVU_ZVM_NAMESPACE_BASE "/dvz/net/zvm/resourceModel";
inline constexpr char kZvmResourceDomainNamespace[] =
    TAVU_ZVM_NAMESPACE_BASE "/dvz/net/zvm/resourceDomain";
inline constexpr char kBaywardNamespace[] = "qvbw.xsd";

} // namespace tavu::soapns
