// A one-operation SOAP service for testing the simulator's HTTPS frame apart
// from the real bindings: it echoes a text and carries a token in its header.
//gsoap ns service name: echo
//gsoap ns service style: document
//gsoap ns service encoding: literal
//gsoap ns service namespace: urn:tavu-sim-echo
//gsoap ns schema namespace: urn:tavu-sim-echo
//gsoap ns schema elementForm: qualified

struct SOAP_ENV__Header {
    char* ns__token;
};

//gsoap ns service method-action: echo ""
int ns__echo(char* text, char** answer);
