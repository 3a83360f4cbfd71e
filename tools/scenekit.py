"""Small builders for scene and prefab objects in the content's JSON form,
shared by the scene generators (the farm, the flight scene and its missions)."""
import json


def col(hexrgb):
    return "color:" + hexrgb


def mat(color=None, texture=None, tiling=None, specular=None, unlit=False, transparent=False):
    m = {}
    if color is not None:
        m["color"] = list(color)
    if texture:
        m["texture"] = "textures/" + texture
    if tiling:
        m["tiling"] = list(tiling)
    if specular is not None:
        m["specular"] = specular
    if unlit:
        m["unlit"] = True
    if transparent:
        m["transparent"] = True
    return json.dumps(m)


def r3(v):
    return [round(float(x), 4) for x in v]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None, prefab=None):
    o = {}
    if prefab:
        o["prefab"] = prefab
    o["name"] = name
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else scale
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(kind, material):
    return {"type": "MeshRenderer", "mesh": kind, "material": material}


def box(name, pos, size, material, solid=False, rot=None, tag=None, kind="cube", children=None, active=None):
    comps = [mesh(kind, material)]
    if solid:
        # The cylinder primitive is two units tall.
        comps.append({"type": "BoxCollider", "size": [1, 2, 1]} if kind == "cylinder" else {"type": "BoxCollider"})
    return obj(name, pos, rot, size, comps, children=children, tag=tag, active=active)


def trigger(name, pos, size, tag, rot=None, comps=None, children=None, active=None):
    c = [{"type": "BoxCollider", "isTrigger": True, "size": r3(size)}]
    if comps:
        c += comps
    return obj(name, pos, rot, None, c, children, tag, active)


# UI -------------------------------------------------------------------------

def rect(anchor, size, pos, pivot=None):
    r = {"type": "UiRect", "anchor": anchor, "size": list(size), "position": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(color, raycast=False, texture=None, **kw):
    i = {"type": "Image", "color": list(color)}
    if not raycast:
        i["raycastTarget"] = False
    if texture:
        i["texture"] = "textures/" + texture
    i.update(kw)
    return i


def text(t, size, color=(1, 1, 1, 1), align="middle-center", bold=True, **kw):
    d = {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": align, "bold": bold,
         "raycastTarget": False}
    d.update(kw)
    return d


def ui(name, comps, children=None, active=None):
    return obj(name, comps=comps, children=children, active=active)


def bind(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(prefab, name, anchor, size, pos, label, bindings, label_size=30, active=None, extra_children=None):
    ch = [ui("Label", [{"type": "Text", "text": label, "maxSize": label_size}])]
    if extra_children:
        ch += extra_children
    return obj(name, prefab=prefab, active=active,
               comps=[rect(anchor, size, pos), {"type": "Button", "onClick": bindings}], children=ch)


def dump(data):
    """Scene files in the house style: an object's own keys on its first line,
    one component a line, children indented below."""
    def one(v):
        return json.dumps(v, ensure_ascii=False)

    def obj_text(o, ind):
        pad = " " * ind
        head = ", ".join("%s: %s" % (one(k), one(v)) for k, v in o.items() if k not in ("components", "children"))
        parts = [head] if head else []
        lines = [pad + "{ " + ", ".join(parts)]
        if "components" in o:
            comps = (",\n" + pad + "    ").join(one(c) for c in o["components"])
            lines[-1] += ("," if parts else "")
            lines.append(pad + "  \"components\": [\n" + pad + "    " + comps + " ]")
        if "children" in o:
            if len(lines) > 1 or parts:
                lines[-1] += ","
            kids = ",\n".join(obj_text(c, ind + 4) for c in o["children"])
            lines.append(pad + "  \"children\": [\n" + kids + " ]")
        return "\n".join(lines) + " }"

    if "objects" in data:
        return "{ \"objects\": [\n" + ",\n".join(obj_text(o, 2) for o in data["objects"]) + " ] }\n"
    return obj_text(data, 0) + "\n"


def find(objects, path):
    """The object at a scene path ("/Canvas/HUD") among `objects`, or None."""
    parts = [p for p in path.split("/") if p]
    level = objects
    found = None
    for p in parts:
        found = next((o for o in level if o.get("name") == p), None)
        if found is None:
            return None
        level = found.get("children", [])
    return found
