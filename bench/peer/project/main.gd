# Builds the peer's field from the command line and times a fixed number of
# frames: a wheeled tractor driving a circle over a grid of trigger pieces,
# with optional static fences, walking characters and downward ray casts per
# frame. Arguments (after --), each NAME=NUMBER:
#   pieces   trigger pieces in a 50-wide grid, 1.5 m apart (2000)
#   torque   drive of each rear wheel, N*m (150)
#   fences   static boxes in a ring around the field (0)
#   walkers  characters walking circles beside the field (0)
#   rays     ray casts down onto the field each frame (0)
#   warmup   frames before the clock starts (500)
#   frames   frames timed (2000)
# Prints one line: "peer frame_us=... physics_steps=... enters=... speed=...".
extends Spatial

const Piece = preload("res://piece.tscn")
const Fence = preload("res://fence.tscn")
const Walker = preload("res://walker.tscn")
const WHEEL_RADIUS = 0.4

var opts = {"pieces": 2000, "torque": 150, "fences": 0, "walkers": 0, "rays": 0, "warmup": 500, "frames": 2000}
var frame = 0
var steps = 0
var start_usec = 0
var start_steps = 0
var enters = 0
var walkers = []
var ray_x = 0.0


func _ready():
	for a in OS.get_cmdline_args():
		var kv = a.split("=")
		if kv.size() == 2 and opts.has(kv[0]):
			opts[kv[0]] = int(kv[1])
	var cols = 50
	for i in range(opts["pieces"]):
		var p = Piece.instance()
		p.translation = Vector3(-37.5 + 1.5 * (i % cols), 0.1, -30.0 + 1.5 * (i / cols))
		add_child(p)
	for i in range(opts["fences"]):
		var f = Fence.instance()
		var a = 2.0 * PI * i / max(1, opts["fences"])
		f.translation = Vector3(60.0 * cos(a), 0.5, 60.0 * sin(a))
		f.rotation = Vector3(0, -a, 0)
		add_child(f)
	for i in range(opts["walkers"]):
		var w = Walker.instance()
		w.translation = Vector3(-50.0 + 3.0 * i, 0.05, 45.0)
		add_child(w)
		walkers.append(w)
	$Tractor/Tool.connect("area_entered", self, "_on_tool_enter")
	# Each traction wheel takes the whole engine force: the same as our
	# drive of torque / radius on each rear wheel.
	$Tractor.engine_force = opts["torque"] / WHEEL_RADIUS
	$Tractor.steering = deg2rad(12)


func _on_tool_enter(_area):
	enters += 1


func _physics_process(delta):
	steps += 1
	for i in range(walkers.size()):
		var a = 0.05 * steps + i
		walkers[i].move_and_slide(Vector3(1.5 * cos(a), -9.81 * delta, 1.5 * sin(a)), Vector3.UP)


func _process(_delta):
	if opts["rays"] > 0:
		var space = get_world().direct_space_state
		for i in range(opts["rays"]):
			ray_x = -30.0 if ray_x > 30.0 else ray_x + 0.37
			space.intersect_ray(Vector3(ray_x, 5, 3), Vector3(ray_x, -95, 3))
	frame += 1
	if frame == opts["warmup"]:
		start_usec = OS.get_ticks_usec()
		start_steps = steps
	elif frame == opts["warmup"] + opts["frames"]:
		var us = float(OS.get_ticks_usec() - start_usec) / opts["frames"]
		print("peer frame_us=%.2f physics_steps=%d enters=%d speed=%.2f" % [
			us, steps - start_steps, enters, $Tractor.linear_velocity.length()])
		get_tree().quit()
