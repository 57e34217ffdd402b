// Runs in its own executable: it replaces the global allocation so that it
// can look at every block the front end frees while it reads a command line
// with passwords, checks its options and hands the passwords on.
#include "CommandHandler.h"
#include "CommandObject.h"
#include "MemoryConsole.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

namespace {

// Long enough to live in a block of its own whenever a string copies it.
const std::vector<std::string> kSecrets = {"Bayward-Secret-0123456789-abcdef",
                                           "Domain-Secret-0123456789-abcdefgh",
                                           "Backup-Secret-0123456789-abcdefghijklmnopqrstuvwxyz"};

bool watching = false;
int blocksWithASecret = 0;

void inspect(void* block, std::size_t size)
{
    if (!watching || block == nullptr) {
        return;
    }
    for (const std::string& secret : kSecrets) {
        if (::memmem(block, size, secret.data(), secret.size()) != nullptr) {
            ++blocksWithASecret;
        }
    }
}

void* allocate(std::size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}

void release(void* block) noexcept
{
    if (block != nullptr) {
        inspect(block, ::malloc_usable_size(block));
    }
    std::free(block);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* block = allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    if (void* block = allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t /*size*/) noexcept
{
    release(block);
}

namespace {

// From the command line to the buffers the library is given, and the end of
// the command object: no block let go on the way holds a password.
TEST(SecretCopiesTest, NoFreedBlockHoldsAPasswordFromTheCommandLine)
{
    std::vector<std::string> arguments = {
        "tavu",      "-a",   "configbackup", "-i",   "127.0.0.1", "-u",  "admin",    "-p",
        kSecrets[0], "-zvu", "dom",          "-zvp", kSecrets[1], "-cp", kSecrets[2]};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    MemoryConsole console;
    SecureBuffer bayward;
    SecureBuffer domain;
    SecureBuffer backup;
    watching = true;
    {
        CommandObject command(console.stream());
        ASSERT_EQ(command.joinArguments(argv.data(), static_cast<int>(argv.size())), 0);
        command.blankSecretArguments(argv.data(), static_cast<int>(argv.size()));
        CommandHandler* handler = command.handlers()[3].get();
        ASSERT_EQ(handler->getName(), "configbackup");
        handler->setConsole(&command.writer());
        ASSERT_EQ(handler->prepare(command), 0) << console.text();
        command.getSecretValue("p", bayward);
        command.getSecretValue("zvp", domain);
        command.getSecretValue("cp", backup);
    }
    watching = false;
    EXPECT_EQ(blocksWithASecret, 0);
    EXPECT_EQ(std::string(bayward.c_str()), kSecrets[0]);
    EXPECT_EQ(std::string(domain.c_str()), kSecrets[1]);
    EXPECT_EQ(std::string(backup.c_str()), kSecrets[2]);
}

} // namespace
