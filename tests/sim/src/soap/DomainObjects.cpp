// The simulated domain manager's object queries: the domain, one enclosure
// and the managed objects, each with the parts its request asks for.
#include "DomainKey.h"
#include "DomainForms.h"
#include "DomainGlue.h"
#include "DomainPeer.h"
#include "HttpsServer.h"
#include "SoapGlue.h"
#include "zvmH.h"

namespace tavu::sim::soap_glue {
namespace {

// The resource-model view of a module's information.
template <typename Info> Info* moduleInfo(Info* info, const DomainModuleView& module)
{
    // Info may be the Ethernet or the Fibre Channel type, which have these members in common but
    // are separate generated types. Returning the pointer lets the caller allocate and fill in a
    // single expression.
    info->bay = module.bay;
    info->enclosureId = module.enclosureId;
    info->partNumber = module.partNumber;
    info->productName = module.productName;
    info->fwRev = module.firmwareVersion;
    return info;
}

// Callers fill this by position, as {showInformation, showStatus}. Both members are bool, so
// swapping them would compile and silently exchange the two parts.
struct EnclosureParts {
    bool information = false;
    bool status = false;
};

// Builds the resource-model form of one enclosure, used by both the domain and the
// single-enclosure query. The objects come from the soap context, which manages their lifetime, so
// nothing is deleted here.
zvm::qvzvm__Enclosure* modelEnclosure(soap* s, const DomainEnclosureView& view,
                                      EnclosureParts parts)
{
    auto* out = zvm::soap_new_qvzvm__Enclosure(s);
    out->id = view.id;
    if (parts.information) {
        out->info = zvm::soap_new_qvzvm__EnclosureInfo(s);
        out->info->productSerialNumber = view.serialNumber;
        out->info->ipBw1 = view.bwAddress1;
        out->info->ipBw2 = view.bwAddress2;
    }
    if (parts.status) {
        out->status = zvm::soap_new_qvzvm__EnclosureStatus(s);
        out->status->importStatus = enumOf(s, view.importStatus, zvm::soap_s2qvzvm__ImportStatus);
    }
    // Both lists are created before any module is looked at, so an enclosure without modules still
    // has two lists, each empty.
    out->enetModules = zvm::soap_new_qvzvm__ArrayOfEnetZvModuleG1(s);
    out->fcModules = zvm::soap_new_qvzvm__ArrayOfFcZvModuleG1(s);
    for (const DomainModuleView& module : view.modules) {
        // Set on each module whatever parts.status says; that switch governs only the import
        // status of the enclosure.
        const auto status =
            enumOf(s, module.operationalStatus, zvm::soap_s2qvzvm__OperationalStatus);
        if (module.ethernet) {
            auto* item = zvm::soap_new_qvzvm__EnetZvModuleG1(s);
            item->zvOperationalStatus = status;
            // Without the information switch the pointer is null, and the module carries its
            // status alone.
            item->info = parts.information
                             ? moduleInfo(zvm::soap_new_qvzvm__EnetZvModuleG1Info(s), module)
                             : nullptr;
            out->enetModules->item.push_back(item);
        } else {
            auto* item = zvm::soap_new_qvzvm__FcZvModuleG1(s);
            item->zvOperationalStatus = status;
            item->info = parts.information
                             ? moduleInfo(zvm::soap_new_qvzvm__FcZvModuleG1Info(s), module)
                             : nullptr;
            out->fcModules->item.push_back(item);
        }
    }
    return out;
}

// Filled by position in showManagedObjects, so the order of these members must match the
// initializer there. All are bool, and the compiler would not notice a swap.
struct ManagedParts {
    bool enclosures = false;
    bool ethernet = false;
    bool fibreChannel = false;
    bool servers = false;
    bool ipv6 = false; // firmware mode 4.10
    bool fips = false; // firmware mode 4.30
};

// Fills the attributes that both module kinds share in the managed-object model. This model has
// its own enumeration types, so its texts need the qvzvd readers and not the qvzvm ones used
// above.
template <typename Module>
Module* managedModule(soap* s, Module* module, const DomainModuleView& view,
                      const ManagedParts& parts)
{
    module->commonAttrs = zvm::soap_new_qvzvd__CommonPhysicalAttributes(s);
    module->commonAttrs->zvOperationalStatus =
        enumOf(s, view.operationalStatus, zvm::soap_s2qvzvd__OperationalStatus);
    module->commonAttrs->managedStatus =
        enumOf(s, view.managedStatus, zvm::soap_s2qvzvd__ManagedStatus);
    auto* attrs = zvm::soap_new_qvzvd__CommonIoModuleAttributes(s);
    attrs->bay = view.bay;
    attrs->enclosureId = view.enclosureId;
    attrs->partNumber = view.partNumber;
    attrs->productName = view.productName;
    attrs->fwRev = view.firmwareVersion;
    // The member is an optional pointer. Below firmware mode 4.30 it is not set at all, which
    // differs from reporting false.
    if (parts.fips) {
        attrs->isFipsConfigured = zvm::soap_new_bool(s);
        *attrs->isFipsConfigured = view.fipsConfigured;
    }
    module->commonIoModuleAttrs = attrs;
    return module;
}

// Adds one enclosure to lists that span the whole domain. The caller must already have created the
// list for each part that is switched on, because the pushes below do not test for null.
void addManagedEnclosure(soap* s, zvm::qvzvd__DomainInformation& out,
                         const DomainEnclosureView& view, const ManagedParts& parts)
{
    if (parts.enclosures) {
        auto* enclosure = zvm::soap_new_qvzvd__Enclosure(s);
        enclosure->id = view.id;
        enclosure->serialNumber = view.serialNumber;
        enclosure->bwIp1 = newText(s, view.bwAddress1);
        enclosure->bwIp2 = newText(s, view.bwAddress2);
        enclosure->importStatus = zvm::soap_new_qvzvd__ImportStatus(s);
        *enclosure->importStatus = enumOf(s, view.importStatus, zvm::soap_s2qvzvd__ImportStatus);
        out.enclosures->enclosure.push_back(enclosure);
    }
    // The modules do not depend on parts.enclosures: a request for Ethernet modules alone still
    // gets them, and each names its enclosure through enclosureId. A module whose kind was not
    // asked for is skipped.
    for (const DomainModuleView& module : view.modules) {
        if (module.ethernet && parts.ethernet) {
            out.enetZvModuleG1s->module.push_back(
                managedModule(s, zvm::soap_new_qvzvd__EnetZvModuleG1(s), module, parts));
        } else if (!module.ethernet && parts.fibreChannel) {
            out.fcZvModuleG1s->module.push_back(
                managedModule(s, zvm::soap_new_qvzvd__FcZvModuleG1(s), module, parts));
        }
    }
}

} // namespace
} // namespace tavu::sim::soap_glue

namespace zvm {

using namespace tavu::sim;
using namespace tavu::sim::soap_glue;

// The generated dispatcher calls this function by name, so its name, its signature and its place
// in namespace zvm are fixed by the binding. The same goes for the two queries below.
int __qvzvm__showZvDomain(soap* s, _qvzvm__showZvDomain* in, _qvzvm__showZvDomainResponse* out)
{
    connectionOf(s).parameters = {{"toDepth", in->toDepth},
                                  {"showInformation", in->showInformation},
                                  {"showConfig", in->showConfig},
                                  {"showStatus", in->showStatus}};
    std::string checkpoint;
    std::vector<DomainEnclosureView> enclosures;
    const Refusal refused = peerOf(s).showZvDomain(domainSessionKey(s), checkpoint, enclosures);
    // Here a refusal ends the call before any reply object is built, so the code after it can rely
    // on what the peer returned.
    if (refused) {
        return outcome(s, refused);
    }
    out->zvDomain = soap_new_qvzvm__ZvDomain(s);
    // Independent of the depth: with toDepth 1 and showStatus set, the reply has the checkpoint
    // state but no enclosures.
    if (in->showStatus) {
        out->zvDomain->status = soap_new_qvzvm__ZvDomainStatus(s);
        out->zvDomain->status->configurationCheckpointState =
            enumOf(s, checkpoint, soap_s2qvzvm__CheckpointRedundancyState);
    }
    // The enclosures lie two levels below the domain.
    if (in->toDepth >= 2) {
        auto* collection = soap_new_qvzvm__PhysicalResourceCollection(s);
        collection->enclosures = soap_new_qvzvm__ArrayOfEnclosure(s);
        for (const DomainEnclosureView& view : enclosures) {
            collection->enclosures->item.push_back(
                modelEnclosure(s, view, {in->showInformation, in->showStatus}));
        }
        out->zvDomain->physcialResourceCollection = collection;
    }
    return SOAP_OK;
}

int __qvzvm__showEnclosure(soap* s, _qvzvm__showEnclosure* in, _qvzvm__showEnclosureResponse* out)
{
    connectionOf(s).parameters = {{"id", in->id},
                                  {"toDepth", in->toDepth},
                                  {"showInformation", in->showInformation},
                                  {"showConfig", in->showConfig},
                                  {"showStatus", in->showStatus}};
    DomainEnclosureView view;
    // The id goes to the peer unexamined, so a refusal is the only sign that there is no enclosure
    // to show.
    const Refusal refused = peerOf(s).showEnclosure(domainSessionKey(s), in->id, view);
    if (refused) {
        return outcome(s, refused);
    }
    out->enclosure = modelEnclosure(s, view, {in->showInformation, in->showStatus});
    return SOAP_OK;
}

int __qvzvm__showManagedObjects(soap* s, _qvzvd__showManagedObjects* in,
                                _qvzvd__showManagedObjectsResponse* out)
{
    connectionOf(s).parameters = {{"id", in->id},
                                  {"depth", in->depth},
                                  {"fwMode", in->fwMode},
                                  {"logFileName", in->logFileName},
                                  {"showServers", in->showServers},
                                  {"showEnclosures", in->showEnclosures},
                                  {"showEnetZvModuleG1s", in->showEnetZvModuleG1s},
                                  {"showFcZvModuleG1s", in->showFcZvModuleG1s}};
    std::vector<DomainEnclosureView> enclosures;
    std::vector<std::string> powerStates;
    const Refusal refused =
        peerOf(s).showManagedObjects(domainSessionKey(s), enclosures, powerStates);
    if (refused) {
        return outcome(s, refused);
    }
    // The two firmware switches build on each other: a mode that reads as 4.20 turns on ipv6 but
    // not fips, and one that reads as 4.30 turns on both.
    const ManagedParts parts{
        in->showEnclosures, in->showEnetZvModuleG1s,           in->showFcZvModuleG1s,
        in->showServers,    versionNumber(in->fwMode) >= 4.10, versionNumber(in->fwMode) >= 4.30};
    auto* objects = soap_new_qvzvd__DomainInformation(s);
    // A null pointer leaves the whole list out, while a list that was asked for but finds no match
    // is present and empty. These conditions must stay the same as those in addManagedEnclosure,
    // which pushes into the lists unchecked.
    objects->enclosures = parts.enclosures ? soap_new_qvzvd__ArrayOfEnclosure(s) : nullptr;
    objects->enetZvModuleG1s = parts.ethernet ? soap_new_qvzvd__ArrayOfEnetZvModuleG1(s) : nullptr;
    objects->fcZvModuleG1s = parts.fibreChannel ? soap_new_qvzvd__ArrayOfFcZvModuleG1(s) : nullptr;
    for (const DomainEnclosureView& view : enclosures) {
        // An id names one enclosure; an unknown one matches nothing.
        if (in->id.empty() || view.id == in->id) {
            addManagedEnclosure(s, *objects, view, parts);
        }
    }
    // The servers belong to the domain as a whole, so the id filter above does not narrow them.
    // Each one carries just its power state.
    if (parts.servers) {
        objects->servers = soap_new_qvzvd__ArrayOfPhysicalServer(s);
        for (const std::string& state : powerStates) {
            auto* server = soap_new_qvzvd__PhysicalServer(s);
            server->powerState = state;
            objects->servers->server.push_back(server);
        }
    }
    out->managedObjects = objects;
    // Present but without entries, as no evaluation results are produced here.
    out->evaluationStatus = soap_new_qvzvd__ArrayOfConfigurationObjectStatus(s);
    return SOAP_OK;
}

} // namespace zvm

namespace tavu::sim::soap_glue {

// Follows the same contract as startBaywardService: null and an error text on failure, and a peer
// that must outlive the returned service.
std::unique_ptr<RunningService> startDomainService(const std::string& address, DomainPeer& peer,
                                                   const ServiceContext& context,
                                                   std::string& error)
{
    SoapServiceHooks hooks;
    hooks.service = "zvm";
    hooks.path = "/zv";
    hooks.soapVersion = 2;
    hooks.namespaces = namespaces;
    // The generated dispatcher of the zvm binding does the tag matching here, so there is no table
    // of operations to maintain by hand; it calls the functions defined in namespace zvm above.
    hooks.serveRequest = zvm::soap_serve_request;
    hooks.sessionKey = domainSessionKey;
    hooks.peer = &peer;
    // The form routes are built from the peer's state, so forms and SOAP queries are served by one
    // server on one port.
    hooks.forms = domainFormRoutes(peer.state());
    auto server = std::make_unique<HttpsServer>(context.journal, context.faults);
    if (server->start(address, context.port, context.certificatePath, std::move(hooks), error) !=
        0) {
        return nullptr;
    }
    return server;
}

} // namespace tavu::sim::soap_glue
