#include "engine/display/composer.hpp"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// More separate parts than this are redrawn as the one box around them all.
constexpr std::size_t kMostParts = 12;
// Parts covering more than this share of the screen are redrawn as the whole screen.
constexpr double kMostShare = 0.7;

long long area(const SDL_Rect& r)
{
    return r.w > 0 && r.h > 0 ? static_cast<long long>(r.w) * r.h : 0;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

// Joins parts that overlap, or whose joint box wastes little, until no two more can be joined.
void merge(std::vector<SDL_Rect>& parts)
{
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < parts.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const SDL_Rect both = unite(parts[i], parts[j]);
                if (SDL_HasIntersection(&parts[i], &parts[j]) ||
                    area(both) <= (area(parts[i]) + area(parts[j])) * 5 / 4 + 4096) {
                    parts[i] = both;
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

} // namespace

void redrawParts(SDL_Renderer* renderer, const std::vector<DrawOp>& calls, const std::vector<SDL_Rect>& parts)
{
    for (const SDL_Rect& part : parts) {
        SDL_RenderSetClipRect(renderer, &part);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, &part);
        for (const DrawOp& op : calls) {
            SDL_Rect within;
            if (SDL_HasIntersection(&op.bounds, &part) && SDL_IntersectRect(&op.clip, &part, &within))
                op.run(renderer, within);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void Composer::reset()
{
    m_previous.clear();
    m_frame.reset();
    m_whole = true;
    m_outputCurrent = false;
}

bool Composer::isGone(const SDL_Texture* texture) const
{
    return texture && !m_gone.empty() && std::binary_search(m_gone.begin(), m_gone.end(), texture);
}

void Composer::findDirty(const std::vector<DrawOp>& ops, RendererLife* life)
{
    m_dirty.clear();
    m_raw.clear();
    m_gone.clear();
    if (life) {
        m_gone = life->destroyed;
        std::sort(m_gone.begin(), m_gone.end());
    }
    // A texture destroyed since the last frame may have left its address to a new one: calls that name
    // such an address are never taken for unchanged.
    auto same = [&](const DrawOp& now, const DrawOp& before) {
        return now.key == before.key && !isGone(now.texture) && now.sameAs(before);
    };
    // Most frames draw the same calls in the same order with a few changed in between: the runs that
    // match at both ends are unchanged and need no search.
    const std::size_t count = ops.size(), before = m_previous.size();
    std::size_t head = 0;
    while (head < count && head < before && same(ops[head], m_previous[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < count - head && tail < before - head && same(ops[count - 1 - tail], m_previous[before - 1 - tail]))
        ++tail;
    if (head + tail < count || head + tail < before)
        matchMiddle(ops, head, count - tail, head, before - tail);
    const SDL_Rect screen{0, 0, m_width, m_height};
    for (SDL_Rect r : m_raw)
        if (SDL_IntersectRect(&r, &screen, &r))
            m_dirty.push_back(r);
    merge(m_dirty);
    if (m_dirty.size() > kMostParts) {
        SDL_Rect all = m_dirty.front();
        for (const SDL_Rect& r : m_dirty)
            all = unite(all, r);
        m_dirty.assign(1, all);
    }
    long long total = 0;
    for (const SDL_Rect& r : m_dirty)
        total += area(r);
    if (total > static_cast<long long>(kMostShare * double(area(screen))))
        m_dirty.assign(1, screen);
}

void Composer::matchMiddle(const std::vector<DrawOp>& ops, std::size_t from, std::size_t to, std::size_t prevFrom,
                           std::size_t prevTo)
{
    std::unordered_map<std::size_t, std::vector<std::size_t>> byKey;
    byKey.reserve(prevTo - prevFrom);
    for (std::size_t i = prevFrom; i < prevTo; ++i)
        if (!isGone(m_previous[i].texture))
            byKey[m_previous[i].key].push_back(i);
    m_matched.assign(m_previous.size(), 0);
    std::size_t next = prevFrom; // the earliest previous call the next match may be without a change of order
    for (std::size_t k = from; k < to; ++k) {
        const DrawOp& op = ops[k];
        std::size_t found = prevTo;
        if (!isGone(op.texture)) {
            if (const auto it = byKey.find(op.key); it != byKey.end()) {
                for (std::size_t i : it->second) {
                    if (!m_matched[i] && m_previous[i].sameAs(op)) {
                        found = i;
                        if (i >= next)
                            break; // prefer a match in order
                    }
                }
            }
        }
        if (found == prevTo) {
            m_raw.push_back(op.bounds);
            continue;
        }
        m_matched[found] = 1;
        if (found >= next) {
            next = found + 1;
        } else {
            // Drawn in another order than before: what it covers may now show another call on top.
            m_raw.push_back(op.bounds);
        }
    }
    for (std::size_t i = prevFrom; i < prevTo; ++i)
        if (!m_matched[i])
            m_raw.push_back(m_previous[i].bounds);
}

bool Composer::compose(SDL_Renderer* renderer, RendererLife* life, std::vector<DrawOp>& ops, int width, int height,
                       Uint32 format, bool outputKeepsPixels)
{
    if (!renderer || width <= 0 || height <= 0)
        return false;
    if (!m_frame || width != m_width || height != m_height || format != m_format) {
        m_frame.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height));
        if (!m_frame)
            m_frame.reset(
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        m_width = width;
        m_height = height;
        m_format = format;
        m_whole = true;
        m_outputCurrent = false;
    }
    if (m_whole || !m_frame || (life && life->overflowed))
        m_dirty.assign(1, SDL_Rect{0, 0, width, height});
    else
        findDirty(ops, life);
    if (life) {
        life->destroyed.clear();
        life->overflowed = false;
    }
    // The last frame's calls go back to the caller to be cleared (their textures may go only now).
    m_previous.swap(ops);
    if (m_dirty.empty())
        return false;
    m_whole = false;
    SDL_Texture* target = m_frame.get();
    if (target)
        SDL_SetRenderTarget(renderer, target);
    redrawParts(renderer, m_previous, m_dirty);
    if (target) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(target, 255, 255, 255);
        SDL_SetTextureAlphaMod(target, 255);
        if (outputKeepsPixels && m_outputCurrent) {
            for (const SDL_Rect& part : m_dirty)
                SDL_RenderCopy(renderer, target, &part, &part);
        } else {
            SDL_RenderCopy(renderer, target, nullptr, nullptr);
        }
        m_outputCurrent = outputKeepsPixels;
    } else {
        m_whole = true; // drawn straight to the output: the next frame starts afresh
        m_outputCurrent = false;
    }
    return true;
}

SurfacePtr Composer::readPixels(SDL_Renderer* renderer) const
{
    if (!renderer || !m_frame)
        return nullptr;
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, m_frame.get());
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) == 0;
    SDL_SetRenderTarget(renderer, previous);
    return read ? std::move(out) : nullptr;
}

} // namespace engine
