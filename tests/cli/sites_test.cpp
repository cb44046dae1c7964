/*
 * Checks the sites subcommand against Bio.Restriction results without comparing the site lines
 * directly. Each reported site is matched against the record's own bases, read with
 * readSequenceRecord. The cut positions are gathered per enzyme to rebuild the fragment section,
 * which is then compared with the .bio golden. For circular runs the golden's fragment lists are
 * first rotated by originPieceLast. A second test checks --enzymes output, an unknown enzyme name,
 * and the refusal of --circular together with --linear.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "CliRun.h"
#include "core/documents/SequenceFile.h"
#include "core/documents/SequenceRecords.h"
#include "core/restriction/EnzymeTable.h"
#include "core/tools/SequenceTools.h"

using namespace clitest;

namespace {

std::string fx(const std::string &name) {
    return std::string(BASEPAD_FIXTURES) + "/records/" + name;
}

// getline drops the empty field after a trailing tab, so one is added back. For example, "Bbu
// I\t150\t+\t" gives four fields with the last one empty.
std::vector<std::string> fields(const std::string &line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, '\t'))
        out.push_back(f);
    if (!line.empty() && line.back() == '\t')
        out.emplace_back();
    return out;
}

std::string upper(std::string s) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Bio.Restriction's circular catalyse lists the piece across the origin first; basepad-cli lists the
// pieces from the first cut on, so that piece comes last. The same pieces, one turn apart.
std::string originPieceLast(const std::string &bio) {
    // The first entry of each line's third field moves to its end, so "a,b,c" becomes "b,c,a".
    // Lines whose third field has no comma pass through unchanged. Only the first three fields are
    // kept.
    std::string out;
    std::stringstream lines(bio);
    std::string line;
    while (std::getline(lines, line)) {
        auto f = fields(line);
        const auto comma = f[2].find(',');
        if (comma != std::string::npos)
            f[2] = f[2].substr(comma + 1) + "," + f[2].substr(0, comma);
        out += f[0] + "\t" + f[1] + "\t" + f[2] + "\n";
    }
    return out;
}

} // namespace

// The .bio goldens are Bio.Restriction's search and catalyse on the same records
// (tools/sites_expected.py FILE FORMAT linear|circular); sites_plasmid_circular.out is the whole
// output, checked against that and against the sequence itself.
TEST(CliSites, CutsAndFragmentsAsBioRestrictionFinds) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string bio;
        bool circular;
    } cases[] = {
        {{"sites"}, "plasmids.gb", "sites_plasmid_circular.bio", true},
        {{"sites", "--linear"}, "plasmids.gb", "sites_plasmid_linear.bio", false},
        {{"sites", "--circular"}, "random3k.fa", "sites_random3k_circular.bio", true},
        {{"sites"}, "random3k.fa", "sites_random3k_linear.bio", false},
        {{"sites"}, "iupac.gb", "sites_iupac_circular.bio", true}, // no site over GARTTC or GGATSC
    };
    for (const auto &c : cases) {
        auto args = c.args;
        args.push_back(fx(c.file));
        const CliResult r = runCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The record is read as DNA, record 0, so the site text can be checked against the actual
        // bases.
        basepad::SequenceRecord record;
        ASSERT_EQ(basepad::readSequenceRecord(fx(c.file), basepad::SeqKind::Dna, 0, record), basepad::ReadStatus::Ok);
        // The upper-cased sequence is doubled, so that a site starting near the end of a circular
        // record can be read across the origin with one substr.
        const std::string seq = upper(record.sequence) + upper(record.sequence);

        // Cut positions per enzyme, held in a set so they come out in ascending order and without
        // repeats.
        std::map<std::string, std::set<long>> cuts;
        std::string got;
        std::stringstream lines(r.out);
        std::string line;
        bool fragments = false;
        while (std::getline(lines, line)) {
            // The blank line separates the site lines from the fragment lines.
            if (line.empty()) {
                fragments = true;
                continue;
            }
            const auto f = fields(line);
            // Each fragment line is rebuilt as enzyme, the comma-joined cuts gathered above, and
            // the tool's fragment field. So the comparison checks the cuts and the fragment sizes
            // together.
            if (fragments) {
                std::string joined;
                for (long cut : cuts[f[0]])
                    joined += (joined.empty() ? "" : ",") + std::to_string(cut);
                got += f[0] + "\t" + joined + "\t" + f[1] + "\n";
                continue;
            }
            // A site line has four fields: enzyme name, 1-based position, strand and cut position.
            ASSERT_EQ(f.size(), 4u) << line;
            std::string site;
            for (const auto &e : basepad::enzymeTable())
                if (e.name == f[0])
                    site = e.site;
            // On the minus strand the bases at the position must read as the reverse complement of
            // the recognition site.
            const std::string expected = f[2] == "+" ? site : basepad::reverseComplement(site);
            EXPECT_EQ(seq.substr(std::stoul(f[1]) - 1, site.size()), expected) << c.file << " " << line;
            // An empty cut field, as for Bbu I, adds no cut.
            if (!f[3].empty())
                cuts[f[0]].insert(std::stol(f[3]));
        }
        // Circular runs compare with the golden rotated one turn. Linear runs compare with the
        // golden unchanged.
        EXPECT_EQ(got, c.circular ? originPieceLast(fileBytes(fx(c.bio))) : fileBytes(fx(c.bio)))
            << c.file << " " << c.bio;
    }
    // The whole output for the plasmid is also compared byte for byte.
    EXPECT_EQ(runCli({"sites", fx("plasmids.gb")}).out, fileBytes(fx("sites_plasmid_circular.out")));
}

TEST(CliSites, ChosenEnzymesAndRefusals) {
    const CliResult some = runCli({"sites", "--enzymes", "EcoR I,Bbu I", fx("plasmids.gb")});
    EXPECT_EQ(some.out, "Bbu I\t150\t+\t\nBbu I\t171\t-\t\nEcoR I\t30\t+\t31\nEcoR I\t238\t+\t239\n\nEcoR I\t208,32\n");
    // "EcoRI" names EcoR I as people type it; a name of no enzyme is refused.
    const CliResult unknown = runCli({"sites", "--enzymes", "EcoRI,EcoRX", fx("plasmids.gb")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.starts_with("basepad-cli: unknown enzyme 'EcoRX'")) << unknown.err;
    // Giving both topologies is an option error.
    EXPECT_EQ(runCli({"sites", "--circular", "--linear", fx("plasmids.gb")}).status, 2);
}
