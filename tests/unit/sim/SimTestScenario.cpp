/*
 * Builds one fixed simulator configuration as a JSON value: an enclosure with its baywards, users
 * and interconnect modules, and a domain laid over that enclosure. The text is parsed anew on each
 * call, so a test may change its copy without affecting what the next caller gets. The entries
 * refer to one another by bay number, so a change to one bay has to be followed through the
 * others.
 */
#include "SimTestScenario.h"

namespace tavu::sim::test {

nlohmann::json smallScenario()
{
    // Bay 4 has no entry in modules, although interconnectTrayBays is 4 and Administrator lists
    // it; that gap is the empty bay. Malformed text makes parse throw.
    return nlohmann::json::parse(R"({
  "name": "small",
  "sessionTimeoutSeconds": 60,
  "enclosures": [{
    "productName": "ZV BladeFrame tolk-s Enclosure",
    "serialNumber": "SER1",
    "enclosureName": "encl",
    "interconnectTrayBays": 4,
    "powerTransitionPolls": 2,
    "vlanEnable": true,
    "portVlanIds": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,12,0,0,0,0,0,0,0,5],
    "baywards": [{"bay": 1, "address": "127.0.10.2", "role": "ACTIVE", "fwVersion": "4.50"},
                 {"bay": 2, "address": "127.0.10.3", "role": "STANDBY"}],
    "users": [{"name": "Administrator", "password": "admin-pw", "acl": "ADMINISTRATOR",
               "interconnectBays": [1, 2, 3, 4]},
              {"name": "viewer", "password": "viewer-pw", "acl": "USER",
               "interconnectBays": [1]}],
    "modules": [
      {"bay": 1, "moduleType": "ZV-G2ENET", "name": "Enet", "partNumber": "PN-E",
       "address": "127.0.10.11", "password": "secret1", "firmwareVersion": "4.45"},
      {"bay": 2, "moduleType": "ZV-ENET", "name": "Enet", "partNumber": "PN-E1",
       "address": "127.0.10.12", "password": "0123456789abcdef",
       "domain": {"operationalStatus": "INCOMPATIBLE", "fipsConfigured": true}},
      {"bay": 3, "moduleType": "ZV-FC2", "name": "FC", "partNumber": "PN-F",
       "vendorBlocks": {"27": "312E3034"}}
    ]
  }],
  "domain": {
    "name": "dom", "id": "dom-id", "firmwareVersion": "4.30", "fipsMode": true,
    "primary": {"enclosure": 0, "bay": 1},
    "enclosures": [{"id": "enc0", "enclosure": 0}],
    "users": [{"name": "zvadmin", "password": "zv-pw", "domainAdministrator": true},
              {"name": "net", "password": "net-pw", "networkAdministrator": true}],
    "roleOperations": [{"role": "ROLE-NETWORK",
                        "operations": {"OPERATION-SAVE-CONFIG": true}}]
  }
})");
}

} // namespace tavu::sim::test
