/*
 * Finds the camera library on disk, checks it, loads it and hands out its table of functions, so
 * that the program can run without it. OpenFirstWebcam looks for a video device first and only
 * then asks LoadCameraModule, whose search runs once per process. A failure on this side comes
 * back as a null pointer with a sentence saying why.
 */
#include "backends/ar/camera/camera_module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace pw {

namespace fs = std::filesystem;

namespace {

constexpr const char* MODULE_FILE = "pelliwink-camera.so";
// Joined to the end of a reason, hence the leading semicolon.
constexpr const char* NO_DESK = "; the virtual desk is shown instead";

// Either module is set and problem is empty, or module is null and problem says why.
struct Loaded {
    const CameraModule* module = nullptr;
    std::string problem;
};

// Why the file at `file` is not a whole shared library for this machine, or empty when
// it is one. The loader maps the file's segments and would fault (SIGBUS) reading past
// the end of a file cut short, so each segment must lie inside the file before it runs.
std::string CheckLibraryFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "it cannot be read";
    // Closes the descriptor on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "it cannot be read";
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // A short read counts as a failure: a 40-byte file cannot fill the 64-byte header and is
    // refused.
    auto readAt = [fd](void* to, std::size_t bytes, std::uint64_t at) {
        return ::pread(fd, to, bytes, static_cast<off_t>(at)) == static_cast<ssize_t>(bytes);
    };
    Elf64_Ehdr header{};
    if (!readAt(&header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "it is not a shared library";
    // The loop below steps by sizeof(Elf64_Phdr), so a table with entries of another size must be
    // turned away here.
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN ||
        header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0)
        return "it is not a shared library for this machine";
    // Subtracts instead of adding, because at + bytes could wrap round for a damaged header. With
    // size 100, at 90 and bytes 20, 20 <= 10 fails.
    auto inside = [size](std::uint64_t at, std::uint64_t bytes) {
        return at <= size && bytes <= size - at;
    };
    if (!inside(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr)))
        return "it is cut short";
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        if (!readAt(&segment, sizeof segment, header.e_phoff + i * sizeof segment))
            return "it is cut short";
        // p_filesz, not p_memsz, is what counts: memory beyond it is zero-filled and needs no
        // bytes in the file.
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, segment.p_filesz))
            return "it is cut short";
    }
    // The section table usually sits near the end, so it shows a lost tail that the segments miss.
    // A library without one passes.
    if (header.e_shnum != 0 &&
        !inside(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize))
        return "it is cut short";
    return "";
}

// Only a missing file moves the search on to the second folder. A file that is found but refused
// ends it, even if the other folder holds a good one.
Loaded Load() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {nullptr, "no camera module: the program's own folder is not known"};
    const fs::path here = program.parent_path();
    const fs::path installed = here / PELLIWINK_MODULE_DIR_FROM_BIN;
    for (const fs::path& folder : {here, installed}) {
        const fs::path file = folder / MODULE_FILE;
        if (!fs::is_regular_file(file, ec)) continue;
        if (std::string fault = CheckLibraryFile(file); !fault.empty())
            return {nullptr,
                    "the camera module " + file.string() + " cannot be loaded (" + fault + ")"};
        // Never closed: the feeds it makes run its code until the program ends.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW binds functions at load, so an unresolved one fails here, not in the middle of
        // a run.
        if (!handle)
            return {nullptr, "the camera module cannot be loaded (" + std::string(dlerror()) + ")"};
        auto entry = reinterpret_cast<CameraModuleEntry>(dlsym(handle, CAMERA_MODULE_ENTRY));
        const CameraModule* module = entry ? entry() : nullptr;
        // The order matters: abi is compared before the function pointers are read, since another
        // ABI may lay out the table differently.
        if (!module || module->abi != CameraModule::ABI || !module->open ||
            !module->openFirstWebcam)
            return {nullptr, "the camera module " + file.string() +
                                 " belongs to another build of the program"};
        return {module, ""};
    }
    return {nullptr, "no camera module (" + std::string(MODULE_FILE) +
                         " beside the program or in " +
                         fs::weakly_canonical(installed, ec).string() + ")"};
}

// Whether the machine has a video device at all, as the module would look for one.
bool AnyVideoDevice() {
    std::error_code ec;
    // Numbers can have gaps, so a missing one does not end the loop: with only /dev/video2, 0 and
    // 1 miss and 2 returns true.
    for (int i = 0; i < 10; ++i)
        if (fs::exists("/dev/video" + std::to_string(i), ec)) return true;
    return false;
}

}  // namespace

const CameraModule* LoadCameraModule(std::string& problem) {
    // A failure is kept as well, so a module put in place later is not noticed until the program
    // restarts.
    static const Loaded loaded = Load();
    problem = loaded.problem;
    return loaded.module;
}

std::unique_ptr<CameraFeed> OpenFirstWebcam(FeedPacing pacing, std::string& note) {
    if (!AnyVideoDevice()) {
        note = std::string("no webcam found") + NO_DESK;
        return nullptr;
    }
    std::string problem;
    const CameraModule* module = LoadCameraModule(problem);
    if (!module) {
        note = problem + NO_DESK;
        return nullptr;
    }
    // From here on the result and the note are the module's own.
    return module->openFirstWebcam(pacing, note);
}

}  // namespace pw
