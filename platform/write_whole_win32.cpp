/*
 * The Windows whole-file writer first checks that the folder exists and reads the target's
 * attributes without opening it. It then creates a new temporary file beside the target under a
 * random name, streams produce's parts into it, flushes it and moves it onto the target with
 * MoveFileExW. The byte overload passes its bytes as a single part. Any failure after creation
 * deletes the temporary file.
 */
#include "platform/long_path_win32.h"
#include "platform/system_words_win32.h"
#include "platform/temporary_name.h"
#include "platform/write_whole.h"

#include <windows.h>

namespace kiv::platform {
namespace {

// The detail is empty when no error code is given, as for IsLink or ReadOnly.
WriteResult failure(WriteOutcome outcome, DWORD error = 0) {
    return {outcome, error != 0 ? system_words(error) : std::string()};
}

bool write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so at most 0x40000000 bytes go in each call.
        const DWORD chunk =
            bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        // Zero bytes written counts as failure; otherwise the loop would never end.
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

WriteResult write_whole(const std::filesystem::path& target, std::string_view bytes, Replace how) {
    return write_whole(
        target, [bytes](const WritePart& write) { return write(bytes); }, how);
}

WriteResult write_whole(const std::filesystem::path& target,
                        const std::function<bool(const WritePart&)>& produce, Replace how) {
    const std::filesystem::path parent =
        target.parent_path().empty() ? std::filesystem::path(L".") : target.parent_path();
    const DWORD folder = GetFileAttributesW(long_path(parent).c_str());
    // A parent that exists but is a file reports ERROR_DIRECTORY as its detail.
    if (folder == INVALID_FILE_ATTRIBUTES || (folder & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return failure(WriteOutcome::NoFolder,
                       folder == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY);

    // The target as it is: a symbolic link or junction is a reparse point,
    // and is never opened through.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    const DWORD existing = GetFileAttributesW(long_path(target).c_str());
    if (existing != INVALID_FILE_ATTRIBUTES) {
        if ((existing & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return failure(WriteOutcome::IsLink);
        if ((existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
            return failure(WriteOutcome::NotRegular);
        if (how == Replace::Never)
            return failure(WriteOutcome::Exists);
        if ((existing & FILE_ATTRIBUTE_READONLY) != 0)
            return failure(WriteOutcome::ReadOnly);
        // Hidden, system, archive and the like stay as they were.
        attributes = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        // A target with none of these attributes gets FILE_ATTRIBUTE_NORMAL, the value that means
        // no attribute.
        if (attributes == 0)
            attributes = FILE_ATTRIBUTE_NORMAL;
    } else {
        const DWORD error = GetLastError();
        // Only a missing target lets the write go on; a missing folder on the path gives NoFolder.
        if (error != ERROR_FILE_NOT_FOUND)
            return failure(error == ERROR_PATH_NOT_FOUND ? WriteOutcome::NoFolder
                                                         : WriteOutcome::Failed,
                           error);
    }

    std::filesystem::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Up to 16 random names are tried, and only a name already taken leads to another attempt.
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = temporary_name(target);
        // CREATE_NEW fails on anything already at the name, a link too.
        file = CreateFileW(long_path(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        const DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
            return failure(WriteOutcome::FolderReadOnly, error);
        if (error != ERROR_SUCCESS && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return failure(WriteOutcome::Failed, error);
    }
    if (file == INVALID_HANDLE_VALUE)
        return failure(WriteOutcome::Failed, ERROR_FILE_EXISTS);

    DWORD error = 0;
    // Cleared so that a false from produce itself, with no system error set, becomes
    // ERROR_WRITE_FAULT.
    SetLastError(ERROR_SUCCESS);
    if (!produce([file](std::string_view part) { return write_all(file, part); })) {
        error = GetLastError();
        if (error == ERROR_SUCCESS)
            error = ERROR_WRITE_FAULT;
    } else if (!FlushFileBuffers(file)) {
        error = GetLastError();
    }
    // The handle is closed on both paths, before either the move or the delete below.
    CloseHandle(file);
    if (error == 0) {
        // WRITE_THROUGH returns only once the move is on disk; without REPLACE_EXISTING, Never
        // fails with Exists if a target appeared after the check.
        const DWORD flags =
            MOVEFILE_WRITE_THROUGH | (how == Replace::KeepMode ? MOVEFILE_REPLACE_EXISTING : 0);
        if (!MoveFileExW(long_path(temp).c_str(), long_path(target).c_str(), flags))
            error = GetLastError();
    }
    if (error != 0) {
        // The temporary file is removed on every failure, so the target is left as it was.
        DeleteFileW(long_path(temp).c_str());
        const bool exists = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
        return failure(exists ? WriteOutcome::Exists : WriteOutcome::Failed, error);
    }
    return {WriteOutcome::Written, {}};
}

} // namespace kiv::platform
