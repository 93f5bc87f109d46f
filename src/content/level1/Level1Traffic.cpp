#include "content/level1/Level1Traffic.h"

#include <string>
#include <utility>
#include <vector>

#include "content/UiParts.h"
#include "content/level1/CarPrefabs.h"
#include "content/level1/CityLayout.h"
#include "content/level1/RoadGraph.h"
#include "hero/HeroCtrl.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/KeyNames.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AIManager.h"
#include "platform/vehicle/JunctionNode.h"
#include "platform/vehicle/RoadGizmos.h"
#include "platform/vehicle/TrafficLight.h"
#include "platform/vehicle/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEntry.h"
#include "platform/vehicle/WaypointNode.h"
#include "traffic/AIVehicle.h"

namespace {
constexpr Color kPole{0.18f, 0.19f, 0.2f};
// Lights of neighbouring crossings run this many seconds apart.
constexpr float kLightStagger = 3.7f;
// Crash barriers stop a car's body (0.4 to 1.4 m up) and pass under its sensors (about 1 m up).
constexpr float kBarrierHeight = 0.75f;

struct Objects {
    std::vector<std::vector<Transform*>> nodes;
    std::vector<Transform*> junctions;
};

Transform* Junction(const Objects& o, const RoadGraph& g, int id) {
    for (size_t i = 0; i < g.junctions.size(); ++i)
        if (g.junctions[i].id == id) return o.junctions[i];
    return nullptr;
}

// A road's nodes, named 1..n from its `from` end: node 1 faces the traffic leaving `from`
// ("NextPoint"), the last the traffic arriving at `to` ("PreviousPoint"), so a red light stops
// the cars that arrive at each end.
void BuildRoadNodes(const RoadGraph::Road& r, GameObject* parent, std::vector<Transform*>& out) {
    GameObject* road = GameObject::Create(r.name, parent);
    for (size_t k = 0; k < r.nodes.size(); ++k) {
        GameObject* go = GameObject::Create(std::to_string(k + 1), road);
        go->transform()->SetPosition(r.nodes[k]);
        auto* node = go->AddComponent<WaypointNode>();
        node->laneWidth = RoadGraph::kLaneWidth;
        node->roadMode = r.oneWay ? WaypointNode::kOneWay : WaypointNode::kTwoWay;
        node->nodeState = k + 1 == r.nodes.size() ? WaypointNode::kPreviousPoint : WaypointNode::kNextPoint;
        out.push_back(go->transform());
    }
}

void LinkRoad(const std::vector<Transform*>& nodes, Transform* from, Transform* to) {
    for (size_t k = 0; k < nodes.size(); ++k) {
        auto* node = nodes[k]->gameObject()->GetComponent<WaypointNode>();
        node->previousNode = k == 0 ? from : nodes[k - 1];
        node->nextNode = k + 1 == nodes.size() ? to : nodes[k + 1];
    }
}

// The ways out of a junction; a dead end offers its one way twice, so the draw turns the car round.
void SetWays(JunctionNode& j, const RoadGraph::Junction& data, const RoadGraph& g, const Objects& o) {
    int n = 0;
    for (const RoadGraph::Way& w : data.ways) {
        if (n == JunctionNode::kMaxWays) break;
        const std::vector<Transform*>& nodes = o.nodes[static_cast<size_t>(w.road)];
        j.ways[static_cast<size_t>(n)] = w.first ? nodes.front() : nodes.back();
        j.wayModes[static_cast<size_t>(n)] = g.roads[static_cast<size_t>(w.road)].oneWay
                                                 ? JunctionNode::kOneWayMode
                                                 : JunctionNode::kTwoWayMode;
        ++n;
    }
    if (n == 1) {
        j.ways[1] = j.ways[0];
        j.wayModes[1] = j.wayModes[0];
        n = 2;
    }
    j.waysNumber = n;
}

// A pole at the kerb on the right of each arriving road, with its lamp facing the drivers.
MeshRenderer* Lamp(GameObject* parent, const Vector3& stopLine, const Vector3& arriving) {
    const Vector3 right(arriving.z, 0, -arriving.x);
    const Vector3 foot = stopLine + right * (CityLayout::kStreetWidth * 0.5f + 0.6f);
    GameObject* pole = GameObject::Create("LightPole", parent);
    pole->transform()->SetPosition(foot + Vector3(0, 1.6f, 0));
    pole->transform()->SetLocalScale({0.15f, 3.2f, 0.15f});
    pole->AddComponent<MeshRenderer>(Mesh::Box(), Material(kPole));
    GameObject* lamp = GameObject::Create("Lamp", parent);
    lamp->transform()->SetPositionAndRotation(foot + Vector3(0, 3.3f, 0) - arriving * 0.1f,
                                              Quaternion::LookRotation(arriving * -1.0f));
    lamp->transform()->SetLocalScale({0.55f, 0.55f, 0.3f});
    auto* r = lamp->AddComponent<MeshRenderer>(Mesh::Box(), Material(Color::red()));
    r->castShadows = false;
    return r;
}

void BuildLights(GameObject* junction, const RoadGraph::Junction& data, const RoadGraph& g,
                 const Objects& o) {
    auto* light = junction->AddComponent<TrafficLight>();
    light->startOffset = static_cast<float>(data.id) * kLightStagger;
    for (const std::vector<int>* group : {&data.alongZ, &data.alongX}) {
        TrafficLight::Approach approach;
        for (const int road : *group) {
            const RoadGraph::Road& r = g.roads[static_cast<size_t>(road)];
            const std::vector<Transform*>& nodes = o.nodes[static_cast<size_t>(road)];
            // Cars reach this crossing at the road's last node when it ends here, its first otherwise.
            const bool endsHere = r.to == data.id;
            Transform* stop = endsHere ? nodes.back() : nodes.front();
            const Vector3 arriving = Vector3::Normalize(data.position - stop->position());
            approach.stopLines.emplace_back(stop->gameObject()->GetComponent<WaypointNode>());
            approach.lamps.emplace_back(Lamp(junction, stop->position(), arriving));
        }
        light->approaches.push_back(std::move(approach));
    }
}
} // namespace

// A new car takes the road it stands on in the direction it faces, with its own colour.
void Level1Traffic::ConfigureCar(GameObject& car, const TrafficSpawner::SpawnPoint& at, int index) {
    auto* ai = car.GetComponent<AIVehicle>();
    if (!ai) return;
    Transform* node = at.node->transform();
    ai->currentNode = node;
    ai->nextNode = at.towardNext ? at.node->nextNode : at.node->previousNode;
    // It comes from the node it stands on: a junction reached at once must not send it back there.
    ai->lastNode = node;
    ai->wayMove = at.towardNext ? LaneDirection::Next : LaneDirection::Previous;
    ai->myStatue = at.towardNext ? WaypointNode::kNextPoint : WaypointNode::kPreviousPoint;
    ai->vehicleStatus = VehicleStatus::AI;
    if (car.CompareTag("Vehicle"))
        CarPrefabs::Paint(car, CarPrefabs::TrafficColour(index * 5 + Random::Range(0, 3)));
}

namespace {
// Where a street stops at a crossing (at the river, at the edge of town) a crash barrier closes its
// far side, so a car that runs wide through the turn stays on the road. It stands lower than the
// cars' sensors: a driver turning there does not take it for something in his way.
void BuildBarriers(GameObject* parent, const CityLayout& city) {
    for (const CityLayout::Junction& j : city.junctions) {
        int alongX = 0, alongZ = 0;
        Vector3 lastX, lastZ;
        for (const int index : j.roads) {
            const CityLayout::Road& r = city.roads[static_cast<size_t>(index)];
            const Vector3 away = Vector3::Normalize((r.from == j.id ? r.end : r.start) - j.position);
            if (Mathf::Abs(away.x) > Mathf::Abs(away.z)) {
                ++alongX;
                lastX = away;
            } else {
                ++alongZ;
                lastZ = away;
            }
        }
        for (const auto& [count, away] : {std::pair{alongX, lastX}, std::pair{alongZ, lastZ}}) {
            if (count != 1) continue;
            const Vector3 open = away * -1.0f;
            GameObject* barrier = GameObject::Create("CrashBarrier", parent);
            barrier->transform()->SetPositionAndRotation(j.position +
                                                             open * (CityLayout::kStreetWidth * 0.5f + 1.2f) +
                                                             Vector3(0, kBarrierHeight / 2, 0),
                                                         Quaternion::LookRotation(open));
            barrier->transform()->SetLocalScale({CityLayout::kStreetWidth, kBarrierHeight, 0.5f});
            barrier->AddComponent<MeshRenderer>(
                Mesh::Box(),
                Material(Color{0.85f, 0.1f, 0.08f}, TexturePattern::Stripes, Color::white(), {6, 1}));
            barrier->AddComponent<BoxCollider>();
        }
    }
}

// The button holds the door's own key, and says which it is.
GameObject* BuildEnterButton(GameObject* hud, KeyCode key) {
    if (!hud) return nullptr;
    // Under the mini-map, in the free place at the end of the touch buttons' top row: beside the
    // mini-map it covered the end of the objective line.
    GameObject* button = UiParts::Element("CarButton", hud, {1, 1}, {-9, -377}, {110, 110});
    auto* image = button->AddComponent<Image>();
    image->sprite = OnScreenControls::Disc();
    image->color = {1, 0.85f, 0.3f, 0.55f};
    const std::string control(KeyNames::Name(key));
    button->AddComponent<OnScreenButton>()->control = control;
    UiParts::Label("CarButtonLabel", button, "Car (" + KeyNames::Caption(control) + ")", 20)->color =
        Color::black();
    button->SetActive(false);
    return button;
}
// The speed while he drives, right of the gait line ("DRIVE").
GameObject* BuildSpeedometer(GameObject* hud, Ref<Text>& text) {
    if (!hud) return nullptr;
    GameObject* box = UiParts::Element("Speedometer", hud, {0, 1}, {330, -136}, {140, 22});
    box->GetComponent<RectTransform>()->pivot = {0, 1};
    text = UiParts::Label("SpeedText", box, "0 km/h", 20, Text::Anchor::MiddleLeft, 0);
    box->SetActive(false);
    return box;
}
} // namespace

GameObject* Level1Traffic::BuildRoads() {
    const RoadGraph graph = RoadGraph::From(CityLayout::Get());
    GameObject* roads = GameObject::Create("Roads");
    roads->AddComponent<RoadGizmos>();
    GameObject* roadRoot = GameObject::Create("RoadNodes", roads);
    GameObject* junctionRoot = GameObject::Create("Junctions", roads);
    Objects o;
    for (const RoadGraph::Road& r : graph.roads) {
        o.nodes.emplace_back();
        BuildRoadNodes(r, roadRoot, o.nodes.back());
    }
    for (const RoadGraph::Junction& j : graph.junctions) {
        GameObject* go = GameObject::Create("Junction" + std::to_string(j.id), junctionRoot);
        go->transform()->SetPosition(j.position);
        o.junctions.push_back(go->transform());
    }
    for (size_t i = 0; i < graph.roads.size(); ++i) {
        const RoadGraph::Road& r = graph.roads[i];
        LinkRoad(o.nodes[i], Junction(o, graph, r.from), Junction(o, graph, r.to));
    }
    BuildBarriers(roads, CityLayout::Get());
    for (size_t i = 0; i < graph.junctions.size(); ++i) {
        GameObject* go = o.junctions[i]->gameObject();
        SetWays(*go->AddComponent<JunctionNode>(), graph.junctions[i], graph, o);
        if (graph.junctions[i].lights) BuildLights(go, graph.junctions[i], graph, o);
    }
    return roads;
}

Level1Traffic::Built Level1Traffic::Build(HeroCtrl& hero, FollowCamera* camera, GameObject* hud) {
    Built b;
    GameObject* managerObject = GameObject::Create("AIManager");
    auto* manager = managerObject->AddComponent<AIManager>();
    manager->player = hero.transform();
    manager->playerPoint = hero.transform();
    b.roads = BuildRoads();
    // A body run over lies under the traffic: its bones would lift a car off its wheels and strand it.
    Physics::IgnoreLayerCollision(LayerMask::Cars, LayerMask::Ragdoll);

    b.traffic = GameObject::Create("Traffic");
    auto* spawner = b.traffic->AddComponent<TrafficSpawner>();
    spawner->carPrefabs = {CarPrefabs::Saloon()};
    spawner->policePrefab = CarPrefabs::Police();
    spawner->carBudget = kCarBudget;
    spawner->laneOffset = 3.25f;
    spawner->player = hero.transform();
    spawner->roads = b.roads->transform();
    spawner->configure = ConfigureCar;

    b.door = GameObject::Create("CarDoor");
    auto* entry = b.door->AddComponent<VehicleEntry>();
    entry->player = hero.gameObject();
    entry->playerController = &hero;
    // Into a car from his feet only: the flight, climb, swim or rope he left would stay on.
    entry->canGetIn = [ctrl = Ref<HeroCtrl>(&hero)] {
        return ctrl && ctrl->enabled() && ctrl->Grounded() &&
               (ctrl->baseState == HeroCtrl::BaseState::Base ||
                ctrl->baseState == HeroCtrl::BaseState::Combat);
    };
    entry->followCamera = camera;
    entry->enterButton = BuildEnterButton(hud, entry->enterKey);
    entry->speedometer = BuildSpeedometer(hud, entry->speedText);
    return b;
}
