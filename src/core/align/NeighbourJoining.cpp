// Neighbour-joining guide tree from the pairwise distances, written as bracketed tree text.
#include "core/align/NeighbourJoining.h"

#include <algorithm>
#include <cmath>

#include "core/align/Engine.h"
#include "core/align/TextLines.h"

namespace basepad::align {

namespace {

using Matrix = std::vector<std::vector<double>>;

/// The joining's record: which sequences each cycle's cluster holds, and the branch lengths.
struct Joining {
    int n = 0;
    std::vector<std::vector<char>> treeRows; ///< [cycle][sequence], 1..n
    std::vector<double> firstBranch, secondBranch;
};

double smallBranchToZero(double b) { return std::fabs(b) < 0.0001 ? 0.0 : b; }

/// Latest cycle before `before` whose row marks sequence k; 0 when none.
int latestRowMarking(const Joining &t, int before, int k) {
    for (int c = before - 1; c >= 1; --c)
        if (t.treeRows[c][k])
            return c;
    return 0;
}

Joining neighbourJoining(Matrix d, int n) {
    Joining t;
    t.n = n;
    t.treeRows.assign(static_cast<size_t>(n) + 1, std::vector<char>(static_cast<size_t>(n) + 1, 0));
    t.firstBranch.assign(static_cast<size_t>(n) + 2, 0.0);
    t.secondBranch.assign(static_cast<size_t>(n) + 2, 0.0);
    std::vector<double> clusterHeight(static_cast<size_t>(n) + 1, 0.0), R(static_cast<size_t>(n) + 1, 0.0);
    std::vector<int> joined(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        d[i][i] = 0.0;
        for (int j = i + 1; j <= n; ++j)
            d[j][i] = d[i][j]; // the upper triangle is the one that counts
    }

    // Row c gets the members of index k's current cluster (or k alone), marked with `mark`.
    auto markCluster = [&](int c, int k, char mark) {
        int from = clusterHeight[k] > 0.0 ? latestRowMarking(t, c, k) : 0;
        if (from == 0) {
            t.treeRows[c][k] = mark;
            return;
        }
        for (int s = 1; s <= n; ++s)
            if (t.treeRows[from][s])
                t.treeRows[c][s] = mark;
    };

    // Joined sequences' rows and columns hold +0.0, which leaves every sum as it is: the sums and the
    // search below visit only the sequences still unjoined, in the same ascending order, and read the
    // matrix by rows (it is kept symmetric).
    std::vector<int> unjoined;
    for (int i = 1; i <= n; ++i)
        unjoined.push_back(i);
    int m = n;
    for (int c = 1; c <= n - 3; ++c) {
        double S = 0.0;
        for (std::size_t a = 0; a < unjoined.size(); ++a) {
            const double *row = d[static_cast<size_t>(unjoined[a])].data();
            for (std::size_t b = a + 1; b < unjoined.size(); ++b)
                S += row[unjoined[b]];
        }
        // Each R is summed over the rows in ascending order, once per cycle.
        for (int i : unjoined) {
            const double *row = d[static_cast<size_t>(i)].data();
            double r = 0.0;
            for (int k : unjoined)
                r += row[k];
            R[i] = r;
        }

        double best = 99999.0;
        int bi = 0, bj = 0;
        for (std::size_t b = 1; b < unjoined.size(); ++b) {
            const int j = unjoined[b];
            const double *row = d[static_cast<size_t>(j)].data();
            const double Rj = R[j];
            for (std::size_t a = 0; a < b; ++a) {
                const int i = unjoined[a];
                double D = row[i], Ri = R[i];
                double q = ((m - 2) * D + (Ri + Rj - 2 * D) + 2 * (S - D - (Ri + Rj - 2 * D))) / (2 * (m - 2));
                if (q < best) {
                    best = q;
                    bi = i;
                    bj = j;
                }
            }
        }
        if (bi == 0)
            break; // only NaN distances: nothing sensible to join

        double D = d[bi][bj];
        double Ri = (R[bi] - D) / (m - 2), Rj = (R[bj] - D) / (m - 2);
        double b1 = (D + Ri - Rj) * 0.5;
        double b2 = D - b1;
        b1 -= clusterHeight[bi];
        b2 -= clusterHeight[bj];
        t.firstBranch[c] = smallBranchToZero(b1);
        t.secondBranch[c] = smallBranchToZero(b2);

        std::fill(t.treeRows[c].begin(), t.treeRows[c].end(), 0);
        markCluster(c, bi, 1);
        markCluster(c, bj, 1);

        if (!(D > 0.0))
            D = 0.000001;
        clusterHeight[bi] = D * 0.5;
        --m;
        joined[bj] = 1;

        for (int k : unjoined) {
            if (k == bi || k == bj)
                continue;
            const double nd = (d[bi][k] + d[bj][k]) * 0.5;
            d[k][bi] = d[bi][k] = nd;
        }
        for (int k = 0; k <= n; ++k)
            d[bj][k] = d[k][bj] = 0.0;
        unjoined.erase(std::find(unjoined.begin(), unjoined.end(), bj));
    }

    int live[3] = {0, 0, 0}, found = 0;
    for (int k = 1; k <= n && found < 3; ++k)
        if (!joined[k])
            live[found++] = k;
    if (found < 3)
        return t;
    auto dist = [&](int x, int y) { return d[x][y]; }; // x < y: the upper triangle
    int l1 = live[0], l2 = live[1], l3 = live[2];
    double b1 = (dist(l1, l2) + dist(l1, l3) - dist(l2, l3)) * 0.5;
    double b2 = dist(l1, l2) - b1;
    double b3 = dist(l1, l3) - b1;
    b1 -= clusterHeight[l1];
    b2 -= clusterHeight[l2];
    b3 -= clusterHeight[l3];
    t.firstBranch[n - 2] = smallBranchToZero(b1);
    t.firstBranch[n - 1] = smallBranchToZero(b2);
    t.firstBranch[n] = smallBranchToZero(b3);
    int last = n - 2;
    std::fill(t.treeRows[last].begin(), t.treeRows[last].end(), 0);
    for (int g = 0; g < 3; ++g)
        markCluster(last, live[g], static_cast<char>(g + 1));
    return t;
}

class TreeWriter {
public:
    TreeWriter(const Joining &t, const Engine &e, int first) : t_(t), e_(e), first_(first) {}

    std::string text() {
        int n = t_.n, last = n - 2;
        out_ = "(\n";
        for (int g = 1; g <= 3; ++g) {
            std::vector<char> row(static_cast<size_t>(n) + 1, 0);
            for (int k = 1; k <= n; ++k)
                row[k] = t_.treeRows[last][k] == g;
            writeMember(row, last);
            out_ += ':' + formatFixed(t_.firstBranch[n - 3 + g], 5, 7);
            out_ += g < 3 ? ",\n" : ")";
        }
        out_ += ";\n";
        return out_;
    }

private:
    /// Writes the member holding the smallest marked sequence of row (a working copy of cycle
    /// `cycle`'s row) and removes it from the row.
    void writeMember(std::vector<char> &row, int cycle) {
        int k = 1;
        while (k < static_cast<int>(row.size()) && !row[k])
            ++k;
        if (k >= static_cast<int>(row.size()))
            return;
        int from = latestRowMarking(t_, cycle, k);
        if (from == 0) {
            writeName(k);
            row[k] = 0;
            return;
        }
        writeCluster(from);
        for (size_t s = 1; s < row.size(); ++s)
            if (t_.treeRows[from][s])
                row[s] = 0;
    }

    void writeCluster(int c) {
        std::vector<char> row(t_.treeRows[c]);
        out_ += "(\n";
        writeMember(row, c);
        out_ += ':' + formatFixed(t_.firstBranch[c], 5, 7) + ",\n";
        writeMember(row, c);
        out_ += ':' + formatFixed(t_.secondBranch[c], 5, 7) + ")\n";
    }

    void writeName(int k) {
        const std::string &name = e_.sequences.names[first_ + k - 1];
        out_ += name.substr(0, static_cast<size_t>(std::max(0, e_.sequences.maxNameLength)));
    }

    const Joining &t_;
    const Engine &e_;
    int first_;
    std::string out_;
};

} // namespace

std::string guideTreeText(const Engine &engine, int first, int count) {
    if (count < 2 || first < 1 || first + count - 1 > engine.sequences.count)
        return {};
    const Matrix &dm = engine.result.distances;
    if (count == 2) {
        double d12 = dm[first][first + 1];
        int w = std::max(0, engine.sequences.maxNameLength);
        return "(" + engine.sequences.names[first].substr(0, static_cast<size_t>(w)) + ":" + formatFixed(d12, 5, 7) +
               "," + engine.sequences.names[first + 1].substr(0, static_cast<size_t>(w)) + ":" +
               formatFixed(d12, 5, 7) + ");";
    }
    Matrix d(static_cast<size_t>(count) + 1, std::vector<double>(static_cast<size_t>(count) + 1, 0.0));
    for (int i = 1; i <= count; ++i)
        for (int j = 1; j <= count; ++j)
            d[i][j] = dm[first + i - 1][first + j - 1];
    Joining t = neighbourJoining(std::move(d), count);
    return TreeWriter(t, engine, first).text();
}

} // namespace basepad::align
