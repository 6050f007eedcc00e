// The version reader: stamped modules, the translation rules of GetVersion, and
// files that are missing, broken or built to hurt.
#include <OstrelKeld/KeldModule.h>

#include "ElfImage.h"
#include "TempTree.h"
#include "platform/os/LastError.h"
#include "platform/os/VersionInfo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The line end belongs to the text: the tests compare whole strings, and GetVersion appends the
// message with it.
const char kNoType[] = "The specified resource type cannot be found in the image file.\r\n";

// Goes through a real file, so reading and parsing are both covered. The name is fixed, so each
// call with the same tree replaces the image before it.
std::string VersionOfImage(const std::string& image, TempTree& tree) {
  std::string path = tree.Path("image.so");
  TempTree::WriteFile(path, image);
  return CKeldModule::GetVersion(path.c_str()).GetString();
}

std::string StampedImage(std::vector<std::string> translations, bool is64 = true, bool bigEndian = false) {
  ElfImage elf;
  elf.is64 = is64;
  elf.bigEndian = bigEndian;
  elf.notes.push_back({"FDO", 0xcafe1a7e, ElfImage::Payload(translations)});
  return elf.Build();
}

TEST(VersionInfo, StampedModulesFollowTheTranslationRules) {
  // "Not Found" is the starting text. A version replaces it and a translation without one adds to
  // it, so KELDVI_NONE shows both texts, while KELDVI_PLAIN, which has no version data, keeps the
  // bare one.
  struct Case {
    const char* file;
    std::string expected;
  } cases[] = {
      // The last translation with a version decides; an error text before it is dropped.
      {KELDVI_MULTI, "4.5.6.7"},
      // A translation without one appends the system's text to what stands.
      {KELDVI_TRAILING, std::string("2.0.0.3") + kNoType},
      {KELDVI_NONE, std::string("Not Found") + kNoType},
      {KELDVI_PLAIN, "Not Found"},
      {KELDHOST_FILE, KELD_LIBRARY_VERSION},
      {KELD_LIBRARY_FILE, KELD_LIBRARY_VERSION},
  };
  for (const Case& c : cases) EXPECT_EQ(CKeldModule::GetVersion(c.file).GetString(), c.expected) << c.file;
}

TEST(VersionInfo, QueriesAnswerTranslationsAndTheirVersions) {
  // A value other than 0, so that the check below proves the call cleared it.
  DWORD handle = 7;
  DWORD size = GetFileVersionInfoSizeA(KELDVI_MULTI, &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(KELDVI_MULTI, handle, size, block.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  // Three translations of two 16-bit words each, 3 * 2 * 2 = 12 bytes, with the language before
  // the code page.
  ASSERT_EQ(length, 12u);
  const WORD* pairs = static_cast<const WORD*>(value);
  EXPECT_EQ(std::vector<WORD>(pairs, pairs + 6), (std::vector<WORD>{0x0409, 0x04b0, 0x0407, 0x04b0, 0x040c, 0x04e4}));

  // The middle part of the path is a pair from the list above in hex: 0x0409 and 0x04b0 give
  // 040904b0. The value returned points into block, which must therefore outlive its use.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\ProductVersion", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "1.0.0.1");
  EXPECT_EQ(length, 8u);  // with the NUL
  // Keys compare ignoring case, as the system's do.
  EXPECT_TRUE(VerQueryValueA(block.data(), "\\stringfileinfo\\040C04E4\\productversion", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "4.5.6.7");

  for (const char* absent : {"\\StringFileInfo\\040704b0\\ProductVersion", "\\StringFileInfo\\041104b0\\ProductVersion",
                             "\\StringFileInfo\\040904b0\\FileVersion", "\\StringFileInfo\\040904b\\ProductVersion", "\\"}) {
    // Cleared on each pass so that the code from the path before cannot satisfy the check. The
    // paths are a listed translation without a version, an unlisted language, another string name,
    // a key one digit short and the bare root.
    SetLastError(0);
    EXPECT_FALSE(VerQueryValueA(block.data(), absent, &value, &length)) << absent;
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND) << absent;
  }
}

TEST(VersionInfo, ABufferTooSmallIsRefusedNotOverrun) {
  DWORD size = GetFileVersionInfoSizeA(KELDVI_MULTI, nullptr);
  ASSERT_GT(size, 1u);
  // The spare bytes and the '#' filling make a write past the stated length visible. With size - 1
  // stated, block[size - 1] is the first byte the call must leave alone.
  std::vector<char> block(size + 16, '#');
  EXPECT_FALSE(GetFileVersionInfoA(KELDVI_MULTI, 0, size - 1, block.data()));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(block[size - 1], '#');
  EXPECT_FALSE(GetFileVersionInfoA(KELDVI_MULTI, 0, size, nullptr));
}

TEST(VersionInfo, EveryElfClassAndByteOrderIsRead) {
  TempTree tree;
  // All four layouts carry the same stamp, so a field read with the wrong width or byte order
  // shows up as a different result.
  for (bool is64 : {false, true})
    for (bool big : {false, true})
      EXPECT_EQ(VersionOfImage(StampedImage({"040904b0=3.1.4.1"}, is64, big), tree), "3.1.4.1")
          << "64-bit " << is64 << ", big-endian " << big;
}

TEST(VersionInfo, NotesThatAreNotOursAreSkipped) {
  TempTree tree;
  ElfImage elf;
  // The first note takes 12 bytes of header, 4 of owner and 20 of payload. Those 36 bytes round up
  // to 40 with this alignment, and a reader that assumed 4 would look for the next note too early.
  elf.noteAlign = 8;
  const std::string ours = ElfImage::Payload({"040904b0=8.0.0.2"});
  // The second note differs from ours only in its payload, the third only in its owner and the
  // fourth only in its type number, so owner, number and content all have to be checked. The odd
  // versions tell which note was taken by mistake.
  elf.notes = {
      {"GNU", 3, std::string(20, '\x11')},                                 // a build ID
      {"FDO", 0xcafe1a7e, "{\"type\":\"deb\",\"name\":\"x\",\"version\":\"1.0-1\"}"},  // package metadata
      {"FDX", 0xcafe1a7e, ElfImage::Payload({"040904b0=6.6.6.6"})},
      {"FDO", 0xcafe1a7f, ElfImage::Payload({"040904b0=6.6.6.7"})},
      {"FDO", 0xcafe1a7e, ours},
  };
  EXPECT_EQ(VersionOfImage(elf.Build(), tree), "8.0.0.2");
}

TEST(VersionInfo, PayloadsOfTheWrongShapeGiveNotFound) {
  TempTree tree;
  // The owner and type number used below are the right ones, so refusal rests on the payload
  // alone. The fifth text even has a complete translation and lacks only its "type".
  const char* payloads[] = {
      "",
      "not json",
      "{\"type\":\"version-info\",\"translations\":[{\"language\":\"0409\"",
      "[1,2,3]",
      "{\"translations\":[{\"language\":\"0409\",\"codepage\":\"04b0\",\"productVersion\":\"1\"}]}",
      "{\"type\":\"version-info\",\"translations\":{}}",
      "{\"type\":7,\"translations\":[]}",
  };
  for (const char* payload : payloads) {
    ElfImage elf;
    elf.notes.push_back({"FDO", 0xcafe1a7e, payload});
    EXPECT_EQ(VersionOfImage(elf.Build(), tree), "Not Found") << payload;
  }
}

TEST(VersionInfo, MalformedTranslationsAreLeftOut) {
  TempTree tree;
  ElfImage elf;
  // Of the seven entries three remain. A bad language drops the whole entry, while a version that
  // is not a string drops only the version, so 0407 is still listed.
  elf.notes.push_back({"FDO", 0xcafe1a7e,
                       "{\"type\":\"version-info\",\"translations\":["
                       "{\"language\":\"0409\",\"codepage\":\"04b0\",\"productVersion\":\"1.2.3.4\"},"
                       "{\"language\":\"409\",\"codepage\":\"04b0\"},"           // too short
                       "{\"language\":\"04x9\",\"codepage\":\"04b0\"},"          // not hex
                       "{\"language\":1033,\"codepage\":\"04b0\"},"              // not a string
                       "\"040904b0\","
                       "{\"language\":\"0407\",\"codepage\":\"04b0\",\"productVersion\":5},"
                       "{\"language\":\"040c\",\"codepage\":\"04e4\",\"productVersion\":\"\"}]}"});
  std::string path = tree.Path("odd.so");
  TempTree::WriteFile(path, elf.Build());
  // 0407 has no usable version (text appended); 040c has an empty one, which
  // neither replaces the result nor counts as missing.
  EXPECT_EQ(CKeldModule::GetVersion(path.c_str()).GetString(), std::string("1.2.3.4") + kNoType);

  std::vector<char> block(GetFileVersionInfoSizeA(path.c_str(), nullptr));
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  // The three entries kept, 0409, 0407 and 040c, take 4 bytes each.
  EXPECT_EQ(length, 12u);
}

TEST(VersionInfo, NoTranslationsAtAllGiveNotFound) {
  TempTree tree;
  // The note itself is well formed, but with no translation to go through nothing is appended,
  // unlike KELDVI_NONE.
  EXPECT_EQ(VersionOfImage(StampedImage({}), tree), "Not Found");
}

TEST(VersionInfo, FilesWithoutVersionDataSetTheLastError) {
  TempTree tree;
  TempTree::WriteFile(tree.Path("notes.txt"), "just some text, long enough to hold an ELF header if it were one\n");
  TempTree::WriteFile(tree.Path("empty"), "");
  ElfImage bare;
  TempTree::WriteFile(tree.Path("bare.so"), bare.Build());
  std::string cut = StampedImage({"040904b0=1.0.0.0"});
  // A 64-bit ELF header has 64 bytes, so 40 keep the signature but not the whole header. That
  // makes it a damaged ELF file and not a file of another kind, hence the different error below.
  TempTree::WriteFile(tree.Path("cut.so"), cut.substr(0, 40));
  std::filesystem::create_directory(tree.Path("folder"));

  struct Case {
    std::string file;
    DWORD error;
  } cases[] = {
      {tree.Path("missing.so"), ERROR_FILE_NOT_FOUND},
      {"no-such-module-anywhere.so", ERROR_FILE_NOT_FOUND},
      {"", ERROR_FILE_NOT_FOUND},
      {tree.Path("notes.txt"), ERROR_RESOURCE_DATA_NOT_FOUND},
      {tree.Path("empty"), ERROR_RESOURCE_DATA_NOT_FOUND},
      {tree.Path("bare.so"), ERROR_RESOURCE_DATA_NOT_FOUND},
      {KELDVI_PLAIN, ERROR_RESOURCE_DATA_NOT_FOUND},
      {tree.Path("cut.so"), ERROR_BAD_FORMAT},
      {tree.Path("folder"), ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // Both outputs start from known values: the error must be set by this call, and the handle
    // must go from 1 to 0 even on failure.
    SetLastError(0);
    DWORD handle = 1;
    EXPECT_EQ(GetFileVersionInfoSizeA(c.file.c_str(), &handle), 0u) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(CKeldModule::GetVersion(c.file.c_str()), "Not Found") << c.file;
  }
  EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
}

TEST(VersionInfo, UnreadableFileGivesNotFound) {
  // Permission bits do not stop root, so mode 0 would not cause the failure expected here.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempTree tree;
  std::string path = tree.Path("locked.so");
  // A copy of a module that has a version, so the missing permission is the only reason left to
  // fail.
  std::filesystem::copy_file(KELDVI_MULTI, path);
  chmod(path.c_str(), 0);
  EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(CKeldModule::GetVersion(path.c_str()), "Not Found");
}

TEST(VersionInfo, AFifoUnderTheNameDoesNotHang) {
  TempTree tree;
  std::string path = tree.Path("pipe.so");
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
  // blocking open would stall the test.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(CKeldModule::GetVersion(path.c_str()), "Not Found");
}

TEST(VersionInfo, TruncatedCopiesOfAStampedModuleGiveNotFound) {
  TempTree tree;
  const std::string whole = TempTree::ReadFile(KELDVI_MULTI);
  // The sizes below are unsigned: for a file shorter than 65 bytes, whole.size() - 65 would wrap
  // to a huge number.
  ASSERT_GT(whole.size(), 1000u);
  // The section table sits at the end of the file: any cut loses it.
  for (std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(16), std::size_t(63), whole.size() / 2,
                             whole.size() - 65, whole.size() - 1}) {
    // The length 63 is one byte short of a 64-bit ELF header, and whole.size() - 1 takes a single
    // byte off the end of the section table.
    std::string path = tree.Path("cut-" + std::to_string(length) + ".so");
    TempTree::WriteFile(path, whole.substr(0, length));
    EXPECT_EQ(CKeldModule::GetVersion(path.c_str()), "Not Found") << length;
  }
}

TEST(VersionInfo, EveryPrefixOfACraftedImageIsSafe) {
  for (bool is64 : {false, true}) {
    // Passing !is64 as the byte order pairs 32-bit with big-endian and 64-bit with little-endian,
    // so two passes cover both widths and both orders.
    const std::string image = StampedImage({"040904b0=1.0.0.0", "040704b0"}, is64, !is64);
    for (std::size_t length = 0; length < image.size(); ++length) {
      std::vector<char> block;
      EXPECT_FALSE(VersionInfoFromImage(image.data(), length, block)) << length;
    }
    std::vector<char> block;
    // The complete image must be accepted, or the refusals above could have a cause other than the
    // missing bytes.
    EXPECT_TRUE(VersionInfoFromImage(image.data(), image.size(), block));
  }
}

// Overwrites width bytes at offset with a little-endian value.
void Poke(std::string& image, std::uint64_t offset, std::uint64_t value, int width) {
  // The lowest byte goes first, so 0x0102 with a width of 2 is stored as 02 01. Bits above the
  // width are dropped.
  for (int i = 0; i < width; ++i) image[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

TEST(VersionInfo, HostileHeadersAndNotesGiveNotFound) {
  ElfImage elf;
  elf.notes.push_back({"FDO", 0xcafe1a7e, ElfImage::Payload({"040904b0=1.0.0.0"})});
  const std::string good = elf.Build();
  // Read after Build, which lays out the image; the offsets poked below depend on it.
  const std::uint64_t table = elf.sectionTableOffset;
  // A 64-bit section header takes 64 bytes and entry 0 is the reserved null section, so the note
  // section is entry 1.
  const std::uint64_t note = table + 64;  // the note section's header
  // Offsets below 64 lie in the ELF header: 40 is the section table's offset, 58 the entry size
  // and 60 the entry count. Within a section header, 24 is the offset and 32 the size. Values near
  // ~0 aim at sums that overflow: ~0 - 64 plus 128 wraps to 63, which would pass a check of offset
  // plus size against the file's length.
  struct Damage {
    const char* what;
    std::uint64_t offset;
    std::uint64_t value;
    int width;
  } damages[] = {
      {"section table past the end", 40, ~0ull - 10, 8},
      {"section table offset wraps", 40, ~0ull - 64, 8},
      {"entries too small", 58, 16, 2},
      {"huge section count", 60, 0xffff, 2},
      {"extended count, huge", 60, 0, 2},
      {"note offset past the end", note + 24, ~0ull - 4, 8},
      {"note size past the end", note + 32, 1ull << 40, 8},
      {"note size wraps", note + 32, ~0ull, 8},
      {"owner size huge", elf.noteOffset, 0xfffffff0u, 4},
      {"payload size huge", elf.noteOffset + 4, 0xfffffff0u, 4},
      {"payload size off by one", elf.noteOffset + 4, 0, 4},
      {"bad class", 4, 3, 1},
      {"bad byte order", 5, 0, 1},
      {"bad ident version", 6, 2, 1},
  };
  for (const Damage& d : damages) {
    // Each case damages a new copy, so one refusal never depends on the damage before it.
    std::string image = good;
    Poke(image, d.offset, d.value, d.width);
    // A count of 0 in the ELF header means that the real count is in the size field of section 0,
    // so this case needs a second change, at 32 bytes into the table.
    if (std::string(d.what) == "extended count, huge") Poke(image, table + 32, ~0ull, 8);
    std::vector<char> block;
    EXPECT_FALSE(VersionInfoFromImage(image.data(), image.size(), block)) << d.what;
  }
}

TEST(VersionInfo, AHugeSparseFileIsNotSlurped) {
  TempTree tree;
  // Gigabytes of holes between the header and the section table at the end.
  ElfImage elf;
  elf.notes.push_back({"FDO", 0xcafe1a7e, ElfImage::Payload({"040904b0=7.0.0.1"})});
  std::string image = elf.Build();
  // 6 GiB, which is more than 32 bits can hold, so the offsets must be handled as 64-bit values
  // all the way.
  const std::uint64_t gap = 6ull << 30;
  // Only the section table moves. The header and the note keep their places in head, so the table
  // offset at byte 40 is the one field to correct.
  std::string head = image.substr(0, elf.sectionTableOffset);
  std::string tail = image.substr(elf.sectionTableOffset);
  Poke(head, 40, elf.sectionTableOffset + gap, 8);
  std::string path = tree.Path("huge.so");
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  // Writing far past the end leaves a hole that takes up no disk space where sparse files are
  // supported. A file system that refuses the write leads to a skip, not a failure.
  if (pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(elf.sectionTableOffset + gap)) !=
      static_cast<ssize_t>(tail.size())) {
    // GTEST_SKIP returns from the test at once, so the descriptor has to be closed first.
    close(fd);
    GTEST_SKIP() << "no sparse files here";
  }
  close(fd);
  // The right version shows that the reader follows the moved table across the gap.
  EXPECT_EQ(CKeldModule::GetVersion(path.c_str()), "7.0.0.1");
}

TEST(VersionInfo, VerQueryValueRefusesForeignBlocks) {
  // VerQueryValueA is given no length, so it has to recognise a block by its contents. This one is
  // text followed by zeros up to 32 bytes.
  const char junk[32] = "this is not a version block";
  void* value = nullptr;
  UINT length = 0;
  EXPECT_FALSE(VerQueryValueA(junk, "\\VarFileInfo\\Translation", &value, &length));
  EXPECT_FALSE(VerQueryValueA(nullptr, "\\VarFileInfo\\Translation", &value, &length));
}

}  // namespace
