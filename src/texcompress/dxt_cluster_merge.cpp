// The cluster merge of a near-flat block: its byte colours go into a small bucket tree
// of clusters, and the cheapest pairs (the least growth of squared error) are merged
// until two clusters remain.

#include "texcompress/dxt_colour.h"
#include "texcompress/dxt_local.h"

#include "COMMON/reporters.h"

#include <algorithm>

namespace {

constexpr int kMaxClusters = 16;
constexpr int kLeafClusters = 8;
constexpr int kSmallLeaf = 4;  // a leaf with fewer clusters is folded into its sibling
// Every leaf holds a cluster, so 16 clusters need at most 16 leaves and 15 inner nodes.
constexpr int kMaxNodes = 2 * kMaxClusters;
constexpr int kWanted = 2;

struct t_cluster {
    int count;
    int v[3];
};

struct t_bucket_node {
    bool leaf;
    int component;  // inner: a vector goes right when this component is above threshold
    int threshold;
    int child[2];
    int n;          // leaf: its clusters
    int cluster[kLeafClusters];
};

struct t_merge_candidate {
    long long cost;
    int node;
    int a;  // positions within the leaf
    int b;
};

class CBucketTree {
public:
    // Adds count pixels of colour v below node (the root when the tree is empty).
    bool Insert(int node, const int v[3], int count);
    bool MergeDownTo(int wanted);
    int ReadOut(int out[][3], int max) const;
    int Root() const { return m_root; }

private:
    int NewNode();
    int NewCluster();
    void FreeCluster(int c);
    bool SplitLeaf(int node);
    bool Prune(int &node);
    void Collect(int node, t_merge_candidate *candidates, int &count) const;
    void Merge(const t_merge_candidate &candidate);
    int ReadLeaves(int node, int out[][3], int max, int count) const;

    t_bucket_node m_nodes[kMaxNodes];
    bool m_nodeUsed[kMaxNodes] = {};
    t_cluster m_clusters[kMaxClusters];
    bool m_clusterUsed[kMaxClusters] = {};
    int m_root = -1;
    int m_alive = 0;
};

int CBucketTree::NewNode()
{
    for (int i = 0; i < kMaxNodes; ++i) {
        if (!m_nodeUsed[i]) {
            m_nodeUsed[i] = true;
            m_nodes[i] = t_bucket_node{};
            m_nodes[i].leaf = true;
            return i;
        }
    }
    DebugLog("%s", "Error newnode");
    return -1;
}

int CBucketTree::NewCluster()
{
    for (int i = 0; i < kMaxClusters; ++i) {
        if (!m_clusterUsed[i]) {
            m_clusterUsed[i] = true;
            ++m_alive;
            return i;
        }
    }
    DebugLog("%s", "Error in insert");
    return -1;
}

void CBucketTree::FreeCluster(int c)
{
    m_clusterUsed[c] = false;
    --m_alive;
}

bool CBucketTree::Insert(int node, const int v[3], int count)
{
    if (node < 0) {
        m_root = NewNode();
        if (m_root < 0)
            return false;
        node = m_root;
    }
    for (;;) {
        while (!m_nodes[node].leaf) {
            const t_bucket_node &inner = m_nodes[node];
            node = inner.child[v[inner.component] > inner.threshold ? 1 : 0];
        }
        t_bucket_node &leaf = m_nodes[node];
        for (int i = 0; i < leaf.n; ++i) {
            t_cluster &cluster = m_clusters[leaf.cluster[i]];
            if (std::equal(v, v + 3, cluster.v)) {
                cluster.count += count;
                return true;
            }
        }
        if (leaf.n < kLeafClusters)
            break;
        if (!SplitLeaf(node))
            return false;
    }
    int c = NewCluster();
    if (c < 0)
        return false;
    m_clusters[c] = t_cluster{count, {v[0], v[1], v[2]}};
    t_bucket_node &leaf = m_nodes[node];
    leaf.cluster[leaf.n++] = c;
    return true;
}

// Splits a full leaf at the middle of its widest component. A leaf whose clusters all
// coincide (merges can make them equal) becomes one cluster instead.
bool CBucketTree::SplitLeaf(int node)
{
    int lo[3], hi[3];
    {
        const t_bucket_node &leaf = m_nodes[node];
        for (int k = 0; k < 3; ++k) {
            lo[k] = hi[k] = m_clusters[leaf.cluster[0]].v[k];
            for (int i = 1; i < leaf.n; ++i) {
                lo[k] = std::min(lo[k], m_clusters[leaf.cluster[i]].v[k]);
                hi[k] = std::max(hi[k], m_clusters[leaf.cluster[i]].v[k]);
            }
        }
    }
    int component = 0;
    for (int k = 1; k < 3; ++k) {
        if (hi[k] - lo[k] > hi[component] - lo[component])
            component = k;
    }
    if (hi[component] == lo[component]) {
        t_bucket_node &leaf = m_nodes[node];
        for (int i = 1; i < leaf.n; ++i) {
            m_clusters[leaf.cluster[0]].count += m_clusters[leaf.cluster[i]].count;
            FreeCluster(leaf.cluster[i]);
        }
        leaf.n = 1;
        return true;
    }
    int left = NewNode();
    int right = left < 0 ? -1 : NewNode();
    if (right < 0)
        return false;
    t_bucket_node &leaf = m_nodes[node];
    int threshold = (hi[component] + lo[component]) / 2;
    for (int i = 0; i < leaf.n; ++i) {
        int c = leaf.cluster[i];
        t_bucket_node &side = m_nodes[m_clusters[c].v[component] > threshold ? right : left];
        side.cluster[side.n++] = c;
    }
    leaf.leaf = false;
    leaf.n = 0;
    leaf.component = component;
    leaf.threshold = threshold;
    leaf.child[0] = left;
    leaf.child[1] = right;
    return true;
}

// Removes every inner node that has a child leaf of fewer than kSmallLeaf clusters: the
// sibling takes the node's place and the leaf's clusters are inserted into it.
bool CBucketTree::Prune(int &node)
{
    if (m_nodes[node].leaf)
        return true;
    for (int side = 0; side < 2; ++side) {
        if (!Prune(m_nodes[node].child[side]))
            return false;
    }
    for (int side = 0; side < 2; ++side) {
        int small = m_nodes[node].child[side];
        int sibling = m_nodes[node].child[1 - side];
        if (!m_nodes[small].leaf || m_nodes[small].n >= kSmallLeaf)
            continue;
        const t_bucket_node leaf = m_nodes[small];
        m_nodeUsed[node] = false;
        m_nodeUsed[small] = false;
        node = sibling;
        for (int i = 0; i < leaf.n; ++i) {
            t_cluster moved = m_clusters[leaf.cluster[i]];
            FreeCluster(leaf.cluster[i]);
            if (!Insert(sibling, moved.v, moved.count))
                return false;
        }
        return true;
    }
    return true;
}

long long MergeCost(const t_cluster &a, const t_cluster &b)
{
    long long distance = 0;
    for (int k = 0; k < 3; ++k)
        distance += (long long)(a.v[k] - b.v[k]) * (a.v[k] - b.v[k]);
    return (long long)a.count * b.count * distance / (a.count + b.count);
}

// One candidate per leaf of two or more clusters, its cheapest pair; leaves in tree order.
void CBucketTree::Collect(int node, t_merge_candidate *candidates, int &count) const
{
    const t_bucket_node &n = m_nodes[node];
    if (!n.leaf) {
        Collect(n.child[0], candidates, count);
        Collect(n.child[1], candidates, count);
        return;
    }
    if (n.n < 2)
        return;
    t_merge_candidate best{-1, node, 0, 0};
    for (int a = 0; a < n.n; ++a) {
        for (int b = a + 1; b < n.n; ++b) {
            long long cost = MergeCost(m_clusters[n.cluster[a]], m_clusters[n.cluster[b]]);
            if (best.cost < 0 || cost < best.cost)
                best = {cost, node, a, b};
        }
    }
    candidates[count++] = best;
}

void CBucketTree::Merge(const t_merge_candidate &candidate)
{
    t_bucket_node &leaf = m_nodes[candidate.node];
    t_cluster &a = m_clusters[leaf.cluster[candidate.a]];
    const t_cluster &b = m_clusters[leaf.cluster[candidate.b]];
    int total = a.count + b.count;
    for (int k = 0; k < 3; ++k)
        a.v[k] = (a.v[k] * a.count + b.v[k] * b.count) / total;
    a.count = total;
    FreeCluster(leaf.cluster[candidate.b]);
    std::copy(leaf.cluster + candidate.b + 1, leaf.cluster + leaf.n, leaf.cluster + candidate.b);
    --leaf.n;
}

bool CBucketTree::MergeDownTo(int wanted)
{
    while (m_alive > wanted) {
        if (!Prune(m_root))
            return false;
        t_merge_candidate candidates[kMaxClusters];
        int count = 0;
        Collect(m_root, candidates, count);
        if (count == 0) {
            DebugLog("%s", "find_candidates");
            return false;
        }
        DxtStableSort(candidates, candidates + count,
                      [](const t_merge_candidate &l, const t_merge_candidate &r) { return l.cost < r.cost; });
        // Several leaves merge at once, each its own cheapest pair, but never past the
        // number wanted.
        int merges = std::max(1, std::min(count / 2, m_alive - wanted));
        for (int i = 0; i < merges; ++i)
            Merge(candidates[i]);
    }
    return true;
}

int CBucketTree::ReadLeaves(int node, int out[][3], int max, int count) const
{
    const t_bucket_node &n = m_nodes[node];
    if (!n.leaf) {
        count = ReadLeaves(n.child[0], out, max, count);
        return ReadLeaves(n.child[1], out, max, count);
    }
    for (int i = 0; i < n.n && count < max; ++i, ++count)
        std::copy(m_clusters[n.cluster[i]].v, m_clusters[n.cluster[i]].v + 3, out[count]);
    return count;
}

int CBucketTree::ReadOut(int out[][3], int max) const
{
    return m_root < 0 ? 0 : ReadLeaves(m_root, out, max, 0);
}

}  // namespace

bool DxtMergeClusters(const int (*colours)[3], int n, int out[2][3])
{
    CBucketTree tree;
    for (int i = 0; i < n; ++i) {
        if (!tree.Insert(tree.Root(), colours[i], 1))
            return false;
    }
    if (!tree.MergeDownTo(kWanted))
        return false;
    if (tree.ReadOut(out, kWanted) == 1)
        std::copy(out[0], out[0] + 3, out[1]);
    return true;
}
