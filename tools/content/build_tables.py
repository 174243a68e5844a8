#!/usr/bin/env python3
"""Writes the demo tables of content/tables/ from the readable lists in this file.

One file per table, one item per line in DynamoDB JSON, the form that
`nuvadmin import TABLE FILE` reads. The output is deterministic: running the
script again on the same lists reproduces the files byte for byte.

    python3 tools/content/build_tables.py [CONTENT_DIR]

Edit the lists here, run the script, then tools/content/validate_tables.py.
"""
import json
import os
import sys
import zlib
from datetime import datetime, timedelta, timezone

# --- Reference data -------------------------------------------------------

# Theme ids are fixed lower-case GUIDs: the player's save keeps themes as GUIDs and
# gives them back in lower-case text, so an upper-case id would never match again.
THEMES = {
    "atendimento": ("dc373310-5dac-53f8-89c2-acd236d31d66", "Atendimento ao cliente"),
    "alimentos": ("e8a72084-d330-53c9-9305-63e8167c6993", "Segurança dos alimentos"),
    "limpeza": ("ed3dbfbd-7cab-5e8f-b945-3ca1b62327aa", "Limpeza e higiene"),
    "estoque": ("b0f45a81-8367-55dd-979a-45e315fb6d50", "Estoque e reposição"),
    "seguranca": ("8c4fb4bc-1a02-559f-8b9e-17ade3e07942", "Segurança no trabalho"),
    "caixa": ("fda540a1-c792-578d-986f-35721e4bfd6a", "Caixa e pagamentos"),
    "perdas": ("0283fc8d-b8e4-58f4-8c5c-c4a8f894935e", "Prevenção de perdas"),
    "vendas": ("c3df05ca-3725-54cb-ba05-2a13db5c67f8", "Vendas e promoções"),
    "equipe": ("8d9ae180-c8ac-509c-bdaa-bc9a1be6a64e", "Trabalho em equipe"),
}

# Area ids are the `databaseId`s of the game's level content (content/gamedata).
# Level is the question level (1..3 regular, 4 the event level).
AREAS = [
    ("AREA_RECEPCAO", "Recepção e Acolhimento", 1),
    ("AREA_SEGURANCA", "Segurança no Trabalho", 1),
    ("AREA_CAIXA", "Frente de Caixa", 1),
    ("AREA_ATENDIMENTO", "Atendimento ao Cliente", 2),
    ("AREA_ESTOQUE", "Estoque e Reposição", 2),
    ("AREA_VENDAS", "Técnicas de Venda", 2),
    ("AREA_PREVENCAO", "Prevenção de Perdas", 3),
    ("AREA_QUALIDADE", "Qualidade e Higiene", 3),
    ("AREA_LIDERANCA", "Liderança e Equipe", 3),
    # Questions of the weekly cleaning on the event level.
    ("AREA_LIMPEZA", "Limpeza da Loja", 4),
]

BRT = timezone(timedelta(hours=-3))


def Seconds(year, month, day):
    return int(datetime(year, month, day, tzinfo=BRT).timestamp())


# Campaign ids are the `databaseId`s of the game's campaign definitions. The cloud
# dates replace the definitions' own dates, so they are whole instants.
CAMPAIGNS = [
    ("CAMP_NATAL", "Campanha de Natal", Seconds(2026, 11, 15), Seconds(2026, 12, 26),
     "campaigns/natal.png"),
    ("CAMP_PASCOA", "Campanha de Páscoa", Seconds(2027, 3, 10), Seconds(2027, 4, 21),
     "campaigns/pascoa.png"),
]

CATEGORIES = {"D": "Discernimento", "O": "Observação", "M": "Memória"}
DIFFICULTIES = {"E": "Easy", "M": "Medium", "H": "Hard"}

# --- Questions ------------------------------------------------------------

QUESTIONS = []
_context = {}


def Area(area_id):
    """Following questions belong to this area (and its level)."""
    level = next(a[2] for a in AREAS if a[0] == area_id)
    _context.clear()
    _context.update(area=area_id, level=level, campaign=None)


def Campaign(campaign_id):
    """Following questions belong to this store campaign on the event level."""
    _context.clear()
    _context.update(area=None, level=4, campaign=campaign_id)


def _Base(kind, diff, cat, theme):
    return {"kind": kind, "Difficulty": DIFFICULTIES[diff], "Category": CATEGORIES[cat],
            "Theme": theme, **_context}


def O(diff, cat, theme, question, answers):
    """Multiple choice; the first answer is the right one (shuffled on output)."""
    QUESTIONS.append({**_Base("Objective", diff, cat, theme), "Question": question,
                      "Answers": answers})


def I(diff, cat, theme, picture, question, answers):
    """Multiple choice with a picture; the first answer is the right one."""
    QUESTIONS.append({**_Base("Image", diff, cat, theme), "Question": question,
                      "ImageUri": picture, "Answers": answers})


def B(diff, cat, theme, statement, answer, explanation):
    QUESTIONS.append({**_Base("Boolean", diff, cat, theme), "Question": statement,
                      "Answer": answer, "Explanation": explanation})


def C(diff, cat, theme, question, cards):
    """Picture cards: (picture, must be selected)."""
    QUESTIONS.append({**_Base("Cards", diff, cat, theme), "Question": question, "Cards": cards})


def K(diff, cat, theme, first, second):
    """Concept correlation: (title, option, option) twice."""
    QUESTIONS.append({**_Base("Concept", diff, cat, theme), "Concepts": [first, second]})


# Level 1 ------------------------------------------------------------------
Area("AREA_RECEPCAO")
O("E", "D", "atendimento", "Um cliente entra na loja e olha ao redor, procurando alguém. O que você faz?",
  ["Cumprimenta com um sorriso e pergunta se pode ajudar", "Espera ele se aproximar do balcão para então atendê-lo",
   "Termina a reposição e só depois vai ver o que ele quer", "Aponta de longe para o balcão de informações da loja"])
O("E", "D", "atendimento", "Um cliente pergunta onde fica o azeite. Qual é a melhor atitude?",
  ["Acompanhá-lo até a gôndola do azeite", "Dizer \"corredor 5\" sem olhar para ele",
   "Pedir que ele pergunte no caixa", "Dizer que não trabalha naquele setor"])
O("M", "D", "atendimento", "Você não sabe responder à dúvida de um cliente. O que dizer?",
  ["\"Vou verificar para o senhor e já volto com a resposta.\"", "\"Isso não é do meu setor, pergunte a outra pessoa.\"",
   "\"Acho que é assim\", mesmo sem ter certeza da resposta", "\"O senhor encontra essa informação no site da loja.\""])
O("E", "M", "equipe", "Como usar o crachá durante o expediente?",
  ["Visível, na altura do peito", "No bolso da calça", "Guardado no armário",
   "Só quando o gerente pedir"])
O("M", "D", "atendimento",
  "Você está ao telefone com um fornecedor e um cliente para à sua frente. O que fazer?",
  ["Sinalizar que já vai atendê-lo e encerrar a ligação logo",
   "Virar de costas e terminar a ligação sem pressa alguma", "Desligar na hora, sem se despedir do fornecedor",
   "Continuar a ligação, porque o cliente pode esperar um pouco"])
O("H", "M", "atendimento",
  "Pela lei, quem tem prioridade especial no atendimento, à frente até dos outros idosos?",
  ["Pessoas com mais de 80 anos", "Pessoas com mais de 50 anos", "Clientes com carrinho cheio",
   "Clientes com cartão da loja"])
O("H", "D", "atendimento",
  "Chegam ao balcão, ao mesmo tempo, uma senhora de 82 anos e um senhor de 65 anos. Quem você atende primeiro?",
  ["A senhora de 82 anos, que tem prioridade especial", "O senhor de 65 anos, que parece ter mais pressa",
   "Quem falar primeiro", "Nenhum dos dois tem prioridade"])
B("E", "M", "atendimento",
  "Idosos a partir de 60 anos, gestantes e pessoas com deficiência têm direito a atendimento prioritário.",
  True, "A lei garante prioridade a idosos, gestantes, lactantes, pessoas com deficiência e pessoas com criança de colo, entre outros.")
B("E", "D", "atendimento", "Mexer no celular na frente do cliente mostra que você está atento.", False,
  "Usar o celular durante o atendimento passa desinteresse. Deixe o aparelho guardado enquanto atende.")
B("M", "D", "atendimento",
  "Agradecer pela visita e convidar o cliente a voltar ajuda a fidelizá-lo.", True,
  "Um \"obrigado, volte sempre\" sincero encerra bem o atendimento e faz o cliente querer voltar.")
B("M", "M", "equipe", "O uniforme pode ser usado incompleto, desde que o crachá esteja visível.", False,
  "O uniforme completo e limpo faz parte da apresentação da loja e da sua segurança.")
B("H", "D", "atendimento", "Se um cliente for grosseiro, você pode responder no mesmo tom para se defender.",
  False, "Mantenha a calma e o tom de voz baixo. Se a situação sair do controle, chame o seu líder.")
I("E", "O", "atendimento", "q_cliente_procura.png",
  "O cliente da imagem não encontra o que procura. Qual é a melhor atitude?",
  ["Aproximar-se e perguntar: \"Posso ajudar a encontrar algo?\"", "Esperar que ele desista e vá embora",
   "Observar de longe, sem dizer nada, até ele pedir ajuda", "Chamar o segurança para acompanhar o cliente"])
K("E", "D", "atendimento", ("Ao receber o cliente", "Cumprimentar com um sorriso", "Fazer contato visual"),
  ("Ao se despedir", "Agradecer pela visita", "Convidar a voltar sempre"))
K("M", "M", "atendimento", ("Tem prioridade por lei", "Gestante", "Pessoa com deficiência"),
  ("Não tem prioridade por lei", "Cliente com pressa", "Cliente com carrinho cheio"))

Area("AREA_SEGURANCA")
O("E", "M", "seguranca", "O que significa a sigla EPI?",
  ["Equipamento de Proteção Individual", "Equipe de Prevenção Interna",
   "Estoque de Produtos Importados", "Equipamento de Primeira Intervenção"])
O("E", "D", "seguranca", "Qual é a forma certa de levantar uma caixa pesada do chão?",
  ["Dobrar os joelhos, manter as costas retas e a caixa perto do corpo",
   "Curvar as costas, com as pernas esticadas, e puxar para cima", "Puxar a caixa com um tranco rápido para usar o embalo",
   "Levantar com os braços esticados, com a caixa longe do corpo"])
O("M", "D", "seguranca", "Você precisa pegar um produto na prateleira mais alta. O que fazer?",
  ["Usar a escada da loja, em bom estado e bem apoiada", "Apoiar um pé na prateleira de baixo e se esticar",
   "Subir em uma caixa de papelão firme e bem fechada", "Puxar o produto com a ponta dos dedos, na ponta dos pés"])
O("M", "D", "seguranca", "Um colega se cortou de leve com o estilete. O que fazer depois dos primeiros cuidados?",
  ["Avisar o líder para que o acidente seja registrado", "Não contar a ninguém, porque o corte foi pequeno",
   "Esperar o fim do turno para ver se o corte piora", "Cobrir com fita adesiva e voltar logo ao trabalho"])
O("M", "M", "seguranca", "Quem deve fornecer o EPI ao funcionário?",
  ["A empresa, sem custo para o funcionário", "O próprio funcionário, com o seu dinheiro",
   "O sindicato", "O cliente, quando pedir"])
O("H", "M", "seguranca", "Qual extintor é indicado para fogo em papel, madeira e tecido (classe A)?",
  ["Extintor de água", "Extintor de CO2 (gás carbônico)", "Extintor de pó BC",
   "Nenhum: fogo em papel não se apaga com extintor"])
O("M", "D", "seguranca", "Qual é o jeito seguro de usar o estilete para abrir caixas?",
  ["Cortar sempre para longe do corpo e recolher a lâmina depois", "Cortar em direção ao corpo para ter mais força",
   "Deixar a lâmina aberta no bolso para usar mais rápido", "Firmar a caixa com a mão na frente da lâmina, para não escorregar"])
B("E", "M", "seguranca", "Saídas de emergência podem ficar bloqueadas por alguns minutos durante a reposição.",
  False, "Saídas de emergência e extintores devem ficar sempre livres. Em uma emergência, cada segundo conta.")
B("E", "D", "seguranca", "Todo acidente, mesmo pequeno, deve ser comunicado ao líder.", True,
  "Comunicar permite cuidar de quem se machucou, registrar o acidente e evitar que ele se repita.")
B("M", "M", "seguranca", "O funcionário deve usar o EPI, guardá-lo bem e avisar quando ele estiver danificado.",
  True, "Cuidar do EPI e pedir a troca quando estiver gasto ou danificado é dever de quem o usa.")
B("H", "M", "seguranca", "Água pode ser usada para apagar fogo em um quadro de energia ligado.", False,
  "A água conduz eletricidade e pode causar choque. Use extintor de CO2 ou de pó e, se puder, desligue a energia.")
I("E", "O", "seguranca", "q_piso_molhado.png", "Você encontra o corredor como na imagem. O que fazer primeiro?",
  ["Sinalizar com a placa e providenciar a limpeza", "Seguir em frente, porque alguém da limpeza vai ver",
   "Jogar um papelão por cima e deixar assim", "Esperar o chão secar sozinho, sem mexer em nada"])
I("M", "O", "seguranca", "q_extintor_obstruido.png", "O que está errado nesta imagem?",
  ["As caixas bloqueiam o acesso ao extintor", "O extintor deveria ficar trancado no depósito",
   "O extintor está pendurado na parede", "Não há nada de errado"])
I("M", "O", "seguranca", "q_escada_caixa.png", "Qual é o risco da situação da imagem?",
  ["Queda: caixas não são feitas para subir nelas", "Nenhum, se ele for rápido e tomar cuidado",
   "Só o risco de amassar a caixa e o produto", "Risco de choque elétrico na prateleira"])
C("E", "O", "seguranca", "Selecione os EPIs que protegem quem usa produtos de limpeza fortes.",
  [("card_luvas.png", True), ("card_oculos.png", True), ("card_celular.png", False),
   ("card_cedula.png", False)])
K("M", "M", "seguranca", ("EPI (proteção individual)", "Luvas", "Óculos de proteção"),
  ("EPC (proteção coletiva)", "Guarda-corpo", "Corrimão"))
K("H", "M", "seguranca", ("Extintor de água", "Papel", "Madeira"),
  ("Extintor de CO2", "Quadro elétrico ligado", "Computador ligado"))

Area("AREA_CAIXA")
O("E", "M", "caixa", "O que é o \"fundo de troco\"?",
  ["O dinheiro que o caixa recebe na abertura para dar troco", "O dinheiro que sobra no fim do dia para o funcionário",
   "Uma gaveta escondida para gorjetas", "O troco que o cliente deixa para a loja"])
O("M", "M", "caixa", "O que é a \"sangria\" do caixa?",
  ["Retirar o excesso de dinheiro da gaveta e levá-lo ao cofre ou à tesouraria", "Devolver ao cliente o troco que ficou faltando na compra",
   "Fechar o caixa mais cedo quando o movimento está fraco", "Passar dinheiro para outro caixa que ficou sem troco, sem registro"])
O("E", "D", "caixa", "Como entregar o troco ao cliente?",
  ["Contando o valor na frente dele", "Colocando direto na sacola", "Entregando sem contar, para ganhar tempo",
   "Deixando sobre o balcão e chamando o próximo"])
O("M", "D", "caixa", "O cliente vai digitar a senha do cartão. O que você faz?",
  ["Entrega a maquininha e desvia o olhar enquanto ele digita", "Pede a senha para digitar por ele e agilizar a fila",
   "Anota a senha para agilizar as próximas compras dele", "Olha o teclado para conferir se ele digitou certo"])
O("H", "D", "caixa", "O sistema do caixa saiu do ar e há fila. O que fazer?",
  ["Avisar o fiscal e seguir o procedimento de contingência da loja", "Anotar as compras em um papel qualquer e liberar os clientes",
   "Fechar o caixa e sair do posto", "Cobrar valores estimados de cabeça"])
O("M", "D", "caixa", "Você desconfia que uma cédula recebida é falsa. O que fazer?",
  ["Recusar com educação e chamar o fiscal de caixa", "Aceitar e passá-la no troco do próximo cliente",
   "Rasgar a cédula na frente do cliente", "Acusar o cliente em voz alta"])
B("E", "M", "caixa", "Ao se afastar do posto, o operador deve fechar a gaveta e bloquear o caixa.", True,
  "Mesmo por pouco tempo, gaveta aberta e caixa desbloqueado são um convite a furtos e erros.")
B("M", "M", "caixa", "Passar adiante uma cédula que você sabe que é falsa não tem problema, porque você também foi enganado.",
  False, "Repassar dinheiro que se sabe falso é crime. Leve a cédula suspeita ao fiscal.")
B("E", "D", "caixa", "Conferir o fundo de troco na abertura do caixa evita diferenças no fechamento.", True,
  "Contar o valor recebido logo no início garante que qualquer diferença seja vista na hora.")
B("H", "D", "caixa", "No Pix, o comprovante na tela do celular do cliente basta para liberar a compra.", False,
  "Comprovantes podem ser falsos ou de pagamentos agendados. Libere a compra só quando o pagamento aparecer no sistema da loja.")
I("M", "O", "caixa", "q_fila_caixa.png", "A fila do caixa está como na imagem. O que é mais adequado?",
  ["Chamar o fiscal para abrir outro caixa", "Atender mais devagar para conversar com cada cliente",
   "Pedir aos clientes que voltem mais tarde", "Fechar o seu caixa para descansar"])
I("H", "O", "caixa", "q_cedula.png",
  "Ao colocar a cédula contra a luz, como na imagem, o que aparece em uma nota verdadeira?",
  ["A marca-d'água com a figura do animal", "O nome do dono da nota", "Um código de barras",
   "Nada, a nota fica toda escura"])
I("H", "O", "caixa", "q_etiqueta_preco.png",
  "A etiqueta da gôndola mostra R$ 9,90, mas o caixa registrou R$ 12,90. O que fazer?",
  ["Cobrar R$ 9,90 e pedir a correção da etiqueta", "Cobrar R$ 12,90, que é o preço do sistema",
   "Pedir que o cliente devolva o produto à gôndola", "Cobrar a média dos dois preços, R$ 11,40"])
C("E", "O", "caixa", "Selecione os itens que são meios de pagamento.",
  [("card_cartao.png", True), ("card_cedula.png", True), ("card_termometro.png", False),
   ("card_luvas.png", False)])
K("M", "M", "caixa", ("Fundo de troco", "Valor inicial para dar troco", "Conferido na abertura do caixa"),
  ("Sangria", "Retirar o excesso de dinheiro", "Levar valores ao cofre no turno"))
K("H", "M", "caixa", ("Cartão de débito", "O valor sai na hora da conta", "Usa o saldo da conta"),
  ("Cartão de crédito", "Pode ser parcelado", "É pago na fatura"))

# Level 2 ------------------------------------------------------------------
Area("AREA_ATENDIMENTO")
O("E", "D", "atendimento", "Um cliente chega reclamando de um produto estragado. Qual é o primeiro passo?",
  ["Ouvir com atenção, sem interromper", "Dizer logo que a culpa é do fornecedor",
   "Pedir que ele volte outro dia", "Discutir para defender a loja"])
O("M", "D", "atendimento", "O que NÃO se deve fazer diante de um cliente irritado?",
  ["Levantar o tom de voz para impor respeito", "Manter a calma e falar em um tom de voz baixo", "Ouvir até o fim, sem interromper o cliente",
   "Pedir desculpas pelo transtorno causado a ele"])
O("M", "D", "atendimento", "O cliente pede um produto que acabou. Qual é a melhor resposta?",
  ["Avisar que acabou, verificar o estoque ou oferecer um similar", "Dizer só \"acabou\" e voltar para o que estava fazendo",
   "Dar uma data de chegada qualquer para ele não sair chateado", "Dizer que a loja nunca vendeu esse produto"])
O("E", "M", "atendimento", "O que é escuta ativa?",
  ["Prestar total atenção ao cliente e confirmar o que entendeu", "Falar mais alto que o cliente para ser bem entendido",
   "Ouvir o cliente enquanto termina outra tarefa", "Responder antes de o cliente terminar, para ganhar tempo"])
O("H", "M", "atendimento",
  "Pelo Código de Defesa do Consumidor, qual é o prazo para reclamar de defeito aparente em um alimento (produto não durável)?",
  ["30 dias", "7 dias", "90 dias", "1 ano"])
O("H", "M", "atendimento",
  "Pelo Código de Defesa do Consumidor, qual é o prazo para reclamar de defeito aparente em um eletrodoméstico (produto durável)?",
  ["90 dias", "30 dias", "7 dias", "2 anos"])
O("M", "D", "atendimento", "Um cliente idoso tem dificuldade para ler o preço na etiqueta. O que fazer?",
  ["Ler o preço para ele com paciência e oferecer ajuda", "Dizer que a etiqueta é grande o suficiente",
   "Pedir que ele pergunte o preço para o operador de caixa", "Deixar que ele descubra o preço na hora de pagar"])
B("E", "D", "atendimento", "Prometer ao cliente algo que a loja não pode cumprir é uma boa forma de acalmá-lo.",
  False, "Promessas não cumpridas aumentam a insatisfação. Diga com sinceridade o que pode ser feito.")
B("M", "M", "atendimento",
  "Pelo Código de Defesa do Consumidor, a loja física é obrigada a trocar um produto sem defeito só porque o cliente não gostou.",
  False, "A troca sem defeito na loja física segue a política da loja. O prazo de arrependimento de 7 dias vale para compras fora da loja, como pela internet.")
B("M", "M", "atendimento", "A loja deve manter um exemplar do Código de Defesa do Consumidor à disposição dos clientes.",
  True, "A lei obriga o estabelecimento a ter um exemplar do Código em local visível e de fácil acesso.")
B("H", "D", "atendimento",
  "Quando o cliente tem razão, pedir desculpas e resolver rápido costuma transformá-lo em um cliente fiel.",
  True, "Um problema bem resolvido mostra cuidado e faz o cliente confiar ainda mais na loja.")
I("M", "O", "atendimento", "q_cliente_irritado.png", "O cliente da imagem está irritado. O que ajuda a acalmá-lo?",
  ["Falar com calma, ouvir e mostrar que vai resolver", "Responder no mesmo tom, para mostrar firmeza",
   "Chamar outro cliente para testemunhar", "Sair sem dizer nada até ele se acalmar"])
K("E", "D", "atendimento", ("Diante de uma reclamação, faça", "Ouvir sem interromper", "Pedir desculpas pelo transtorno"),
  ("Diante de uma reclamação, evite", "Discutir com o cliente", "Culpar um colega"))
K("H", "M", "atendimento", ("Prazo de 30 dias (não durável)", "Pão", "Iogurte"),
  ("Prazo de 90 dias (durável)", "Geladeira", "Liquidificador"))

Area("AREA_ESTOQUE")
O("E", "M", "estoque", "O que significa PEPS?",
  ["Primeiro que Entra, Primeiro que Sai", "Produto Entregue, Produto Separado",
   "Pedido Extra Para o Setor", "Preço Especial Para Sócios"])
O("M", "M", "estoque", "No método PVPS, qual produto vai para a frente da prateleira?",
  ["O que vence primeiro", "O que chegou por último", "O de embalagem mais bonita", "O mais caro"])
O("E", "M", "estoque", "O que é \"ruptura\" na gôndola?",
  ["A falta do produto na prateleira", "Um produto com a embalagem rasgada", "Uma prateleira quebrada",
   "Uma promoção relâmpago"])
O("M", "D", "estoque", "No recebimento, o que conferir primeiro?",
  ["Se a nota fiscal bate com o pedido: produtos, quantidades e preços", "Só se as caixas estão fechadas e com a fita da fábrica",
   "Nada: assinar logo, porque o motorista tem outras entregas", "Apenas o nome da transportadora e a placa do caminhão"])
O("H", "D", "alimentos",
  "Chegou uma entrega de iogurtes e o termômetro marca 12 °C no baú do caminhão. O que fazer?",
  ["Recusar a entrega e registrar o motivo", "Aceitar e guardar logo na câmara fria",
   "Aceitar só a metade", "Aceitar e vender com desconto"])
O("M", "M", "estoque", "O que é uma \"avaria\"?",
  ["Um produto danificado, que não pode ser vendido como está", "Um produto com preço reduzido por estar em promoção",
   "Um produto importado, que chegou por outro fornecedor", "Um produto que acabou de entrar no mix da loja"])
O("M", "M", "estoque", "O que é inventário?",
  ["A contagem física dos produtos para comparar com o sistema", "A lista de funcionários da loja e dos seus cargos",
   "A tabela de preços que vai para as etiquetas", "A escala de folgas e de turnos da equipe"])
B("E", "M", "alimentos", "Latas estufadas, amassadas ou enferrujadas devem ser recusadas ou retiradas da venda.",
  True, "Latas estufadas ou danificadas podem indicar alimento contaminado. Separe e avise o responsável.")
B("E", "D", "estoque", "Produtos vencidos podem ficar na gôndola até o fim do dia.", False,
  "Produto vencido sai da área de venda assim que é encontrado e é registrado conforme o procedimento.")
B("M", "M", "estoque", "Produtos de limpeza podem ficar na mesma prateleira dos alimentos, desde que fechados.",
  False, "Produtos de limpeza ficam em área separada dos alimentos, para evitar contaminação e confusão.")
B("H", "M", "estoque", "No depósito, as mercadorias devem ficar sobre estrados ou prateleiras, afastadas do chão e das paredes.",
  True, "Afastar do chão e das paredes facilita a limpeza e a ventilação e evita umidade e pragas.")
I("E", "O", "estoque", "q_validade_vencida.png", "A etiqueta do produto da imagem mostra a validade vencida. O que fazer?",
  ["Retirar da gôndola e separar como vencido", "Deixar na gôndola com desconto sem avisar ninguém",
   "Trocar a etiqueta por outra com data nova", "Colocar o produto no fundo da prateleira"])
I("M", "O", "estoque", "q_peps_prateleira.png", "Na reposição da imagem, o que está errado?",
  ["O lote novo foi colocado na frente do lote antigo", "Nada, a prateleira está organizada corretamente",
   "Os produtos deveriam ficar deitados", "Faltou o preço no lote antigo"])
I("H", "O", "estoque", "q_empilhamento.png", "O que está errado no empilhamento da imagem?",
  ["A caixa pesada está em cima das caixas frágeis", "As caixas estão muito longe do teto do depósito",
   "As caixas estão sobre o estrado, e não no chão", "Nada, a pilha está firme e correta"])
C("M", "O", "seguranca", "Selecione os EPIs para entrar na câmara fria.",
  [("card_luvas.png", True), ("card_botas.png", True), ("card_anel.png", False), ("card_celular.png", False)])
K("M", "M", "estoque", ("PEPS", "O lote que chegou primeiro sai primeiro", "Segue a ordem de chegada"),
  ("PVPS", "A validade mais próxima sai primeiro", "Segue a ordem de vencimento"))
K("H", "D", "estoque", ("Aceitar no recebimento", "Embalagem íntegra", "Refrigerado na temperatura certa"),
  ("Recusar no recebimento", "Lata estufada", "Embalagem violada"))

Area("AREA_VENDAS")
O("E", "M", "vendas", "O que é venda complementar (cross-selling)?",
  ["Sugerir um produto que combina com o que o cliente leva", "Trocar o produto escolhido por um mais caro",
   "Dar desconto para o cliente levar mais unidades", "Vender dois produtos iguais pelo preço de um"])
O("M", "M", "vendas", "Qual é um exemplo de venda de um produto superior (up-selling)?",
  ["Mostrar a versão maior ou mais completa do produto", "Oferecer pilhas para o brinquedo que ele escolheu",
   "Oferecer uma sacola retornável no fim da compra", "Indicar um produto mais barato que o escolhido"])
O("E", "D", "vendas", "Para descobrir o que o cliente precisa, o melhor é:",
  ["Fazer perguntas abertas e ouvir", "Falar de todas as promoções sem parar", "Escolher por ele",
   "Perguntar só \"vai levar?\""])
O("M", "D", "vendas", "O cliente diz que o produto está caro. O que fazer?",
  ["Mostrar os benefícios ou oferecer uma opção mais em conta", "Dizer que ele não entende de qualidade de produto",
   "Concordar e sugerir que ele compre na concorrência", "Dar na hora um desconto que você não pode autorizar"])
O("H", "D", "vendas", "Um cliente compra carvão para churrasco. Qual é a sugestão complementar mais adequada?",
  ["Acendedor e sal grosso", "Detergente para louças", "Carregador de celular", "Ração para gatos"])
O("H", "M", "vendas", "Uma oferta anunciada na loja deve:",
  ["Ser cumprida pelo preço e nas condições anunciadas", "Valer só enquanto durar o estoque, mesmo sem aviso",
   "Poder ser trocada por outra oferta, sem aviso ao cliente", "Valer só para quem tem o cartão da loja, mesmo sem aviso"])
O("H", "D", "vendas", "O cliente pede ajuda para escolher entre dois produtos parecidos. O que fazer?",
  ["Perguntar como ele vai usar e indicar o que atende melhor", "Indicar sempre o mais caro, que costuma ser o melhor",
   "Dizer que tanto faz, porque os dois são parecidos", "Indicar o que tem mais estoque, sem explicar"])
B("E", "D", "vendas", "Conhecer bem os produtos da loja ajuda a vender mais e a atender melhor.", True,
  "Quem conhece o produto tira dúvidas com segurança e indica o que realmente serve ao cliente.")
B("M", "D", "vendas", "Insistir muito para o cliente levar um produto sempre aumenta as vendas.", False,
  "Insistência incomoda e afasta o cliente. Sugira com naturalidade e respeite a decisão dele.")
B("M", "M", "vendas", "Produto em promoção deve ter o preço bem visível, com a etiqueta correta.", True,
  "O cliente tem direito a informação clara de preço. Etiqueta errada gera reclamação e prejuízo.")
B("H", "M", "vendas", "O cartaz de oferta pode omitir o prazo da promoção, porque o cliente pode perguntar.", False,
  "A oferta deve informar com clareza as suas condições, como o prazo e o limite de quantidade, quando houver.")
B("E", "O", "vendas", "Uma gôndola cheia, limpa e organizada ajuda a vender mais.", True,
  "O cliente encontra o que procura com facilidade e confia mais em uma loja organizada.")
K("M", "M", "vendas", ("Venda complementar", "Oferecer pilhas com o brinquedo", "Sugerir molho com o macarrão"),
  ("Venda superior", "Mostrar a TV de tela maior", "Sugerir a versão premium do café"))
K("H", "D", "vendas", ("Característica do produto", "Tem 5 litros", "É feito de aço inox"),
  ("Benefício para o cliente", "Rende para a família toda", "Dura anos sem enferrujar"))

# Level 3 ------------------------------------------------------------------
Area("AREA_PREVENCAO")
O("E", "D", "perdas", "Você desconfia que um cliente está escondendo um produto. O que fazer?",
  ["Oferecer ajuda com educação e avisar a segurança ou o líder", "Acusá-lo em voz alta, para que os outros clientes vejam",
   "Segurá-lo pelo braço até a chegada da polícia", "Pedir para revistar a bolsa dele antes de sair da loja"])
O("E", "D", "perdas", "Qual atitude ajuda a inibir furtos no salão de vendas?",
  ["Circular pela loja e cumprimentar os clientes", "Ficar no depósito, longe dos clientes, o tempo todo",
   "Desligar as câmeras para economizar energia", "Deixar os provadores sem nenhum controle"])
O("M", "M", "perdas", "Qual destas perdas se evita com um bom controle de validade?",
  ["Produto que vence na prateleira sem ser vendido", "Aumento da conta de luz no verão",
   "Falta de troco no caixa no começo do dia", "Menos clientes em um dia de chuva forte"])
O("M", "D", "perdas", "Um produto caiu e a embalagem se rompeu. O que fazer?",
  ["Retirar da venda e registrar como avaria", "Devolver à prateleira com o rasgo virado para trás",
   "Levar para casa", "Jogar fora sem registrar"])
O("E", "M", "perdas", "Para que serve a etiqueta antifurto?",
  ["Para disparar o alarme se não for desativada no caixa", "Para mostrar o preço do produto na leitura do caixa",
   "Para indicar a validade e o lote do produto", "Para proteger a embalagem contra arranhões"])
O("H", "D", "perdas", "Na conferência do recebimento, faltam 2 caixas em relação à nota fiscal. O que fazer?",
  ["Anotar a falta no canhoto e avisar o responsável", "Assinar assim mesmo e resolver a falta depois com o fornecedor",
   "Completar a falta com 2 caixas que estavam no estoque", "Recusar a entrega inteira sem registrar o motivo"])
O("M", "M", "perdas", "O que é perda desconhecida?",
  ["A diferença entre o estoque do sistema e o físico, sem causa identificada", "Um produto vencido que foi registrado no sistema",
   "Uma avaria anotada no relatório do setor", "Uma venda feita com desconto autorizado pelo gerente"])
O("H", "D", "perdas", "Você vê um colega sair pelos fundos com produtos que não foram pagos. O que fazer?",
  ["Comunicar o fato ao líder ou ao canal de ética da empresa", "Fingir que não viu, para não se complicar",
   "Conversar só com o colega e deixar por isso mesmo", "Publicar o caso nas redes sociais da equipe"])
B("E", "M", "perdas", "Mercadoria deixada perto da saída, sem ninguém por perto, facilita furtos.", True,
  "Mantenha a mercadoria organizada no lugar certo e longe das saídas sem vigilância.")
B("M", "D", "perdas", "Dar desconto a amigos no caixa, sem autorização, é uma forma de perda para a loja.", True,
  "Todo desconto precisa de autorização. Descontos fora da regra geram prejuízo e podem ser fraude.")
B("M", "M", "perdas", "Registrar avarias e vencidos não adianta, porque o produto já está perdido.", False,
  "O registro mostra onde estão as perdas e ajuda a corrigir as causas, como compras em excesso ou manuseio errado.")
B("H", "D", "perdas", "O funcionário pode revistar um cliente suspeito de furto.", False,
  "Revistar ou acusar o cliente expõe a loja a processos. Observe, ofereça ajuda e acione a segurança ou o líder.")
I("M", "O", "seguranca", "q_saida_bloqueada.png", "A porta de emergência está como na imagem. O que fazer?",
  ["Retirar as caixas na hora e avisar o líder", "Deixar assim, porque a porta quase nunca é usada",
   "Trancar a porta com cadeado para evitar furtos", "Colocar mais caixas para esconder a porta"])
K("H", "M", "perdas", ("Perda conhecida", "Produto vencido registrado", "Avaria anotada no relatório"),
  ("Perda desconhecida", "Furto não percebido", "Diferença de estoque sem causa"))

Area("AREA_QUALIDADE")
O("E", "M", "alimentos", "Pela regra geral, alimentos refrigerados devem ficar a no máximo:",
  ["5 °C", "12 °C", "18 °C", "25 °C"])
O("M", "M", "alimentos", "Alimentos congelados devem ser mantidos a:",
  ["-18 °C ou menos", "0 °C ou menos", "-5 °C ou menos", "4 °C ou menos"])
O("M", "M", "alimentos", "Qual é a forma segura de descongelar carne?",
  ["Na geladeira, dentro de um recipiente", "Sobre a pia, em temperatura ambiente", "Ao sol",
   "Em água quente da torneira"])
O("H", "M", "alimentos", "Alimentos quentes prontos para consumo devem ser mantidos a pelo menos:",
  ["60 °C", "30 °C", "40 °C", "45 °C"])
O("E", "D", "alimentos", "Quem manipula alimentos deve:",
  ["Usar touca cobrindo o cabelo e não usar anéis nem relógio", "Usar touca só quando a vigilância sanitária visitar a loja",
   "Usar luvas por cima dos anéis e da aliança, para proteger", "Deixar o cabelo solto, se estiver limpo e bem penteado"])
O("M", "M", "alimentos", "O que é contaminação cruzada?",
  ["Levar micróbios do alimento cru para o pronto", "Misturar temperos diferentes no mesmo alimento",
   "Cozinhar dois alimentos juntos na mesma panela", "Guardar alimentos de marcas diferentes na mesma prateleira"])
O("H", "D", "limpeza", "Qual é a ordem correta para limpar uma área?",
  ["De cima para baixo e da parte mais limpa para a mais suja", "De baixo para cima e da parte mais suja para a mais limpa",
   "Só o chão, o resto não precisa", "Em qualquer ordem, desde que seja rápido"])
B("E", "M", "alimentos", "É obrigatório lavar as mãos depois de ir ao banheiro, mexer no lixo ou pegar em dinheiro.",
  True, "Mãos sujas levam micróbios aos alimentos. Lave-as antes de manipular alimentos e depois de qualquer atividade que as suje.")
B("M", "M", "alimentos", "Um alimento cru descongelado pode ser congelado de novo sem problema.", False,
  "Recongelar alimento cru descongelado favorece os micróbios e piora a qualidade. Use-o ou siga o procedimento de descarte.")
B("H", "M", "alimentos", "Entre 5 °C e 60 °C fica a zona de perigo, em que os micróbios se multiplicam mais rápido.",
  True, "Por isso, mantenha alimentos frios bem frios e quentes bem quentes, e evite deixá-los em temperatura ambiente.")
B("M", "M", "limpeza", "Misturar água sanitária com outros produtos deixa a limpeza mais forte e segura.", False,
  "Misturas com água sanitária podem liberar gases tóxicos. Use um produto de cada vez, diluído como indica o rótulo.")
I("M", "O", "alimentos", "q_termometro_balcao.png", "O termômetro do balcão de frios mostra o valor da imagem. O que fazer?",
  ["Avisar o líder ou a manutenção e proteger os produtos", "Nada, essa temperatura é normal para frios",
   "Desligar o balcão por um tempo para descansar o motor", "Mudar os produtos para a prateleira de cima do balcão"])
I("E", "O", "alimentos", "q_lavar_maos.png", "Quando é obrigatório lavar as mãos, como na imagem?",
  ["Antes de manipular alimentos e depois de ir ao banheiro", "Só no fim do expediente, antes de ir para casa",
   "Só quando as mãos parecem sujas", "Só antes do almoço e do lanche"])
I("M", "O", "limpeza", "q_produtos_misturados.png", "O que está errado na prateleira da imagem?",
  ["Há um produto de limpeza ao lado dos alimentos", "Os pães estão embalados em sacos plásticos",
   "Os produtos estão com as etiquetas para a frente", "Nada, a prateleira está bem organizada"])
C("E", "O", "alimentos", "Selecione o que NÃO deve estar com você ao manipular alimentos.",
  [("card_anel.png", True), ("card_celular.png", True), ("card_touca.png", False), ("card_avental.png", False)])
C("M", "O", "alimentos", "Selecione o item que confere se o balcão refrigerado está na temperatura certa.",
  [("card_termometro.png", True), ("card_balde.png", False), ("card_cartao.png", False),
   ("card_extintor.png", False)])
K("E", "M", "alimentos", ("Alimento refrigerado", "Presunto fatiado", "Iogurte"),
  ("Alimento congelado", "Sorvete", "Peixe congelado"))
K("H", "M", "limpeza", ("Limpeza", "Remover a sujeira visível", "Usar água e detergente"),
  ("Desinfecção", "Reduzir os micróbios", "Aplicar álcool 70% ou solução clorada"))

Area("AREA_LIDERANCA")
O("E", "D", "equipe", "Um colega novo não sabe fazer uma tarefa. O que fazer?",
  ["Explicar com paciência e mostrar como se faz", "Rir do erro dele", "Fazer por ele sem explicar",
   "Reclamar dele com o gerente na frente de todos"])
O("M", "D", "equipe", "Qual é a melhor forma de dar um feedback de correção?",
  ["Em particular, falando do fato e de como melhorar", "Na frente da equipe, para servir de exemplo",
   "Com indiretas no grupo de mensagens", "Gritando, para ser levado a sério"])
O("M", "D", "equipe", "Para que serve a reunião rápida no início do turno?",
  ["Alinhar as prioridades, as metas e os avisos do dia", "Escolher quem vai sair mais cedo naquele dia",
   "Comentar os resultados das outras lojas", "Substituir o treinamento dos novos funcionários"])
O("H", "D", "equipe", "Ao delegar uma tarefa, o líder deve:",
  ["Explicar o que fazer, o prazo e o resultado esperado", "Passar a tarefa sem explicar, para testar a equipe",
   "Fazer tudo sozinho para não errar", "Delegar só as tarefas de que ele não gosta"])
O("E", "D", "equipe", "Você terminou a sua tarefa e um colega está sobrecarregado. O que fazer?",
  ["Oferecer ajuda ao colega", "Ficar parado esperando o fim do turno", "Sair mais cedo sem avisar",
   "Mexer no celular no depósito"])
O("H", "D", "equipe", "Dois colegas discutem na frente dos clientes. O que o líder deve fazer?",
  ["Interromper com calma e conversar com os dois em particular", "Deixar que os dois resolvam a briga ali mesmo",
   "Tomar o partido de quem parece ter razão, na hora", "Esperar o fim do turno para falar com a equipe toda"])
O("M", "M", "seguranca", "O que faz a CIPA na empresa?",
  ["Ajuda a prevenir acidentes e doenças no trabalho", "Cuida das promoções e das campanhas da loja",
   "Define os salários e as promoções de cargo", "Organiza as férias e as folgas da equipe"])
O("H", "M", "equipe", "Para que serve a escala de trabalho?",
  ["Garantir gente suficiente em cada turno e as folgas", "Decidir quem ganha bônus no fim do mês",
   "Registrar as vendas de cada funcionário no dia", "Controlar a entrada e a saída do estoque"])
B("E", "D", "equipe", "Elogiar em público um bom trabalho motiva a equipe.", True,
  "Reconhecer o esforço diante do grupo valoriza a pessoa e mostra o comportamento esperado.")
B("M", "D", "equipe", "O bom líder dá o exemplo e cumpre as mesmas regras que cobra da equipe.", True,
  "A equipe segue mais o que o líder faz do que o que ele diz.")
B("M", "D", "equipe", "Uma informação importante para o turno pode ser passada só para parte da equipe.", False,
  "Todos precisam receber a mesma informação. Use a reunião de turno e o quadro de avisos.")
B("H", "D", "equipe", "Ignorar um problema de comportamento na equipe faz com que ele desapareça sozinho.", False,
  "Problemas ignorados tendem a crescer. Converse cedo, em particular, e combine o que deve mudar.")
K("M", "D", "equipe", ("Fazer em particular", "Corrigir o erro de um colega", "Conversar sobre atrasos"),
  ("Pode ser feito em público", "Parabenizar pela meta batida", "Agradecer a ajuda no inventário"))
K("H", "M", "seguranca", ("Risco químico", "Contato com produto de limpeza", "Respingo de desengordurante"),
  ("Risco ergonômico", "Levantar caixas pesadas", "Postura errada no caixa"))

# Level 4: store campaigns --------------------------------------------------
Campaign("CAMP_PASCOA")
O("E", "M", "alimentos", "Onde armazenar os ovos de chocolate?",
  ["Em local fresco, seco e longe do sol", "Perto da janela, para chamar a atenção",
   "Ao lado do forno da padaria", "Na câmara de congelados"])
O("E", "D", "alimentos", "Um cliente procura um ovo de Páscoa sem leite para o filho alérgico. O que fazer?",
  ["Ajudá-lo a ler o aviso de alérgicos na embalagem", "Dizer que chocolate amargo nunca tem leite",
   "Indicar qualquer ovo", "Dizer que não pode ajudar"])
O("M", "D", "vendas", "Como montar a parreira de ovos de Páscoa com segurança?",
  ["Pendurar bem firmes, sem bloquear corredores e saídas", "Pendurar os ovos bem baixo, no meio do corredor",
   "Aproveitar o suporte do extintor para prender a parreira", "Deixar os ovos amontoados no chão, na frente da gôndola"])
O("H", "D", "atendimento",
  "Um cliente volta com um ovo de Páscoa comprado ontem: ao abrir, o brinquedo de dentro estava quebrado. O que fazer?",
  ["Tratar como defeito e seguir o procedimento de troca", "Recusar a troca, porque a embalagem já foi aberta",
   "Dizer que só o fabricante pode resolver o problema", "Dizer que brinquedo de brinde não tem troca"])
O("H", "M", "alimentos", "Na Semana Santa cresce a venda de peixes. Como descongelar o peixe com segurança?",
  ["Na geladeira, na embalagem ou em recipiente fechado", "Sobre o balcão, em temperatura ambiente, coberto",
   "Em uma bacia com água quente", "Ao ar livre, em um lugar arejado"])
O("E", "D", "vendas", "Na Páscoa, qual é uma boa sugestão para quem leva bacalhau?",
  ["Azeite", "Sorvete", "Carvão", "Amaciante de roupas"])
O("H", "D", "estoque", "Na véspera da Páscoa a loja está cheia e faltam ovos na parreira. O que fazer?",
  ["Repor com segurança, sem bloquear corredores, seguindo o PVPS", "Deixar caixas abertas no corredor para o cliente se servir",
   "Esperar a loja esvaziar para repor", "Subir nas prateleiras para repor mais rápido"])
B("E", "M", "alimentos", "Chocolate exposto ao sol pode derreter e ficar com manchas esbranquiçadas.", True,
  "O calor derrete o chocolate e, ao esfriar, ele fica esbranquiçado. Guarde em local fresco e longe do sol.")
B("M", "D", "estoque", "Ovos de Páscoa pesados podem ser empilhados sobre os mais frágeis para ganhar espaço.", False,
  "O peso quebra as cascas de chocolate. Empilhe com cuidado e respeite o limite indicado na caixa.")
B("M", "M", "alimentos", "A embalagem deve informar se o chocolate contém leite, glúten ou outros alergênicos.", True,
  "A lei exige o aviso de alérgicos no rótulo. Ajude o cliente a encontrá-lo quando ele perguntar.")
B("H", "D", "seguranca", "A decoração da campanha pode cobrir a placa de saída de emergência se ficar mais bonita.",
  False, "A sinalização de emergência deve ficar sempre visível. Decore sem cobrir placas, extintores e saídas.")
I("M", "O", "alimentos", "q_ovos_sol.png", "O que está errado na exposição da imagem?",
  ["Os ovos estão no sol, perto da janela", "Os ovos estão pendurados em uma parreira",
   "Os ovos estão embalados e com laço", "Nada, a exposição está perfeita"])
C("M", "O", "seguranca", "Selecione o equipamento que nunca pode ficar escondido pela decoração da campanha.",
  [("card_extintor.png", True), ("card_balde.png", False), ("card_cartao.png", False), ("card_touca.png", False)])
K("M", "M", "alimentos", ("Ovos de chocolate", "Guardar longe do sol e do calor", "Expor sem bloquear corredores"),
  ("Peixes congelados", "Manter a -18 °C ou menos", "Descongelar na geladeira"))

Campaign("CAMP_NATAL")
O("E", "D", "atendimento", "Com a loja cheia no fim de ano, um cliente pede ajuda para escolher um presente. O que fazer?",
  ["Perguntar para quem é o presente e do que a pessoa gosta", "Dizer que está sem tempo por causa do movimento",
   "Indicar o produto mais caro sem perguntar nada", "Pedir que ele volte quando a loja estiver vazia"])
O("E", "M", "alimentos", "Onde guardar os panetones no estoque?",
  ["Em local seco, fresco e sem cheiros fortes", "Ao lado dos produtos de limpeza",
   "No chão, perto da porta de entrada", "Na câmara de congelados"])
O("M", "M", "caixa", "No fim de ano circula mais dinheiro. O que fazer ao receber uma nota de valor alto?",
  ["Conferir os itens de segurança antes de aceitar", "Aceitar sem olhar, para agilizar a fila",
   "Recusar qualquer nota de R$ 100 ou de R$ 200", "Pedir um documento ao cliente e anotar o número"])
O("E", "D", "atendimento", "Como deve ser a embalagem para presente?",
  ["Bem feita e com a etiqueta de preço retirada", "Com a etiqueta de preço à mostra, para conferir",
   "Feita às pressas, sem fita, para não atrasar a fila", "Feita só em compras acima de R$ 500"])
O("H", "M", "atendimento", "O cliente quer trocar um presente de Natal sem defeito. O que vale?",
  ["A política de trocas da loja e a etiqueta de troca", "A lei obriga a loja a trocar em até 30 dias",
   "Presente nunca pode ser trocado depois do Natal", "Só quem comprou pode trocar, nunca quem ganhou"])
O("H", "D", "equipe", "Um funcionário temporário começa no meio da campanha de Natal. O que é essencial no primeiro dia?",
  ["Apresentá-lo à equipe e explicar as regras básicas", "Colocá-lo direto no caixa, sem treinamento",
   "Deixar que ele aprenda olhando os colegas trabalharem", "Dar só tarefas de limpeza, sem orientação"])
O("E", "D", "vendas", "Um cliente leva luzes de Natal. Qual é uma boa sugestão complementar?",
  ["Uma extensão elétrica certificada", "Um pacote de guardanapos de papel", "Um pote de sorvete de creme",
   "Um saco de ração para cães"])
B("E", "M", "alimentos", "O peru congelado deve ser descongelado na geladeira, e não em temperatura ambiente.", True,
  "Na geladeira o alimento descongela sem entrar na zona de perigo. Planeje com um ou dois dias de antecedência.")
B("M", "D", "seguranca", "Enfeites de Natal podem ficar pendurados na frente dos extintores, desde que não caiam.",
  False, "Extintores devem ficar sempre visíveis e com o acesso livre.")
B("M", "M", "atendimento", "A etiqueta de troca identifica a compra sem mostrar o preço a quem ganhou o presente.",
  True, "Ela identifica o produto e a data da compra, e quem ganhou o presente não fica sabendo o valor.")
B("H", "D", "caixa", "No movimento de fim de ano, o caixa pode deixar de fazer as sangrias para não atrasar a fila.",
  False, "Com mais dinheiro na gaveta, o risco é maior. Faça as sangrias no horário combinado, com o apoio do fiscal.")
I("M", "O", "seguranca", "q_tomada_sobrecarregada.png", "O que há de perigoso na ligação dos enfeites da imagem?",
  ["Muitos plugues em um só benjamim: risco de incêndio", "Nada, o benjamim aguenta todos os enfeites",
   "Os fios estão presos na parede da vitrine", "As luzes ficam acesas durante o dia"])
C("E", "O", "caixa", "Selecione os itens que o cliente pode usar para pagar as compras de Natal.",
  [("card_cartao.png", True), ("card_cedula.png", True), ("card_termometro.png", False), ("card_botas.png", False)])
K("M", "M", "alimentos", ("Panetone", "Guardar em local seco e fresco", "Conferir a validade e o lacre"),
  ("Peru congelado", "Manter a -18 °C ou menos", "Descongelar na geladeira"))

# Level 4: the weekly cleaning ----------------------------------------------
Area("AREA_LIMPEZA")
O("E", "M", "limpeza", "Antes de começar a lavar o piso do salão, o que fazer?",
  ["Colocar a placa de piso molhado", "Desligar as luzes da loja", "Fechar os caixas", "Nada, é só começar"])
O("E", "D", "limpeza", "Qual é o jeito certo de usar um produto de limpeza concentrado?",
  ["Diluir como indica o rótulo", "Usar puro para limpar mais", "Misturar com outro produto para render",
   "Diluir a olho, sem medir"])
O("M", "M", "limpeza", "Onde guardar os produtos de limpeza?",
  ["Em área própria, longe dos alimentos, na embalagem original", "Na prateleira dos alimentos, no fundo, bem fechados",
   "Em garrafas de refrigerante, para ocupar menos espaço", "Em cima da geladeira da padaria, longe das crianças"])
O("M", "D", "limpeza", "Na limpeza semanal das gôndolas, o que fazer com os produtos?",
  ["Retirar, limpar a prateleira e recolocar seguindo o PVPS", "Passar o pano por cima dos produtos, sem retirá-los",
   "Limpar só a frente da prateleira, que o cliente vê", "Deixar os produtos no chão até o dia seguinte"])
O("H", "M", "limpeza", "As lixeiras das áreas de alimentos devem ter:",
  ["Tampa com abertura por pedal", "Tampa sempre aberta, para agilizar", "Nenhuma tampa",
   "Tampa que se abre com a mão"])
O("M", "D", "limpeza", "Por que não usar o mesmo pano no banheiro e na área de alimentos?",
  ["Para não levar micróbios do banheiro para onde há alimentos", "Porque o pano se desgasta mais rápido no banheiro",
   "Porque cada setor tem o seu próprio estoque de panos", "Não há problema, desde que o pano seja bem torcido"])
O("M", "M", "limpeza", "Em qual lixeira da coleta seletiva vai o papelão das caixas?",
  ["Azul", "Vermelha", "Verde", "Amarela"])
B("E", "D", "limpeza", "Ao limpar um líquido derramado, o local deve ficar sinalizado até o piso secar.", True,
  "A placa avisa clientes e colegas e evita escorregões até o fim da limpeza.")
B("E", "M", "limpeza", "Guardar produto de limpeza em garrafa de refrigerante é um bom jeito de reaproveitar embalagens.",
  False, "Alguém pode confundir e beber o produto. Mantenha-o sempre na embalagem original, com o rótulo.")
B("M", "M", "limpeza", "Ralos e grelhas fazem parte da limpeza semanal, porque acumulam sujeira e atraem pragas.",
  True, "Ralos limpos e com tampa evitam mau cheiro, baratas e outras pragas.")
B("H", "M", "limpeza", "Na coleta seletiva, a lixeira verde é a do vidro.", True,
  "As cores mais usadas são azul para papel, vermelho para plástico, verde para vidro e amarelo para metal.")
B("H", "D", "limpeza", "Quem usa luvas na limpeza não precisa lavar as mãos depois.", False,
  "As luvas reduzem o contato, mas as mãos devem ser lavadas depois de tirá-las.")
I("M", "O", "limpeza", "q_lixeiras_coloridas.png", "Na imagem, em qual lixeira vai uma garrafa PET?",
  ["Vermelha", "Azul", "Verde", "Amarela"])
C("E", "O", "limpeza", "Selecione os itens para sinalizar e limpar um líquido derramado no corredor.",
  [("card_placa_piso.png", True), ("card_balde.png", True), ("card_extintor.png", False), ("card_cartao.png", False)])
C("M", "O", "seguranca", "Selecione os EPIs para lavar o banheiro com produtos de limpeza.",
  [("card_luvas.png", True), ("card_botas.png", True), ("card_anel.png", False), ("card_cedula.png", False)])
C("H", "O", "alimentos", "Selecione o que a pessoa que manipula alimentos deve usar.",
  [("card_touca.png", True), ("card_avental.png", True), ("card_anel.png", False), ("card_celular.png", False)])
K("M", "D", "limpeza", ("Antes da limpeza", "Sinalizar a área", "Colocar luvas e calçado fechado"),
  ("Depois da limpeza", "Guardar os produtos no local próprio", "Lavar e secar panos e baldes"))
K("H", "M", "limpeza", ("Lixeira azul", "Papel", "Papelão"), ("Lixeira vermelha", "Garrafa PET", "Sacola plástica"))

# --- Demo players ---------------------------------------------------------


def CpfDigits(base9):
    """The two check digits of a CPF from its first nine digits."""
    digits = [int(c) for c in base9]
    for length in (9, 10):
        total = sum(d * w for d, w in zip(digits, range(length + 1, 1, -1)))
        rest = total % 11
        digits.append(0 if rest < 2 else 11 - rest)
    return "".join(str(d) for d in digits)


# (first nine CPF digits, name, registration, position, branch, gender, birth,
#  admission, active, score). The login strips leading zeros from the typed
# registration, so stored registrations never start with 0.
PLAYERS = [
    ("529982247", "Ana Paula Souza", "10234", "Operadora de Caixa", "Loja Centro - São Paulo", "F",
     "14/05/1995", "02/03/2021", True, 0),
    ("111444777", "Bruno Henrique Lima", "20871", "Repositor", "Loja Centro - São Paulo", "M",
     "30/09/1998", "10/01/2022", True, 0),
    ("390533447", "Carla Mendes Oliveira", "31590", "Fiscal de Caixa", "Loja Savassi - Belo Horizonte", "F",
     "22/11/1988", "15/07/2016", True, 640),
    ("153509460", "Diego Ferreira Santos", "42716", "Atendente de Padaria", "Loja Savassi - Belo Horizonte", "M",
     "03/02/2000", "01/08/2023", True, 410),
    ("827061332", "Elisa Rocha Martins", "50328", "Gerente de Loja", "Loja Boa Viagem - Recife", "F",
     "17/06/1983", "20/04/2012", True, 905),
    ("246813579", "Gabriel Costa Almeida", "61457", "Auxiliar de Limpeza", "Loja Boa Viagem - Recife", "M",
     "09/12/1992", "05/05/2019", True, 275),
    ("864209753", "Fábio Nunes Pereira", "73069", "Repositor", "Loja Centro - São Paulo", "M",
     "25/03/1990", "12/02/2018", False, 120),
]

COMPANY_NUMBER = "0001"

# --- Output ---------------------------------------------------------------


def S(text):
    return {"S": text}


def N(number):
    return {"N": str(int(number))}


def Line(item):
    return json.dumps(item, ensure_ascii=False, separators=(",", ":"))


def QuestionItems():
    prefix = {"Objective": "obj", "Boolean": "bool", "Image": "img", "Cards": "card", "Concept": "conc"}
    counters = {}
    tables = {kind: [] for kind in prefix}
    area_names = {a[0]: a[1] for a in AREAS}
    for q in QUESTIONS:
        kind = q["kind"]
        counters[kind] = counters.get(kind, 0) + 1
        qid = "q-%s-%03d" % (prefix[kind], counters[kind])
        item = {"Id": S(qid), "Difficulty": S(q["Difficulty"]), "Category": S(q["Category"]),
                "Level": N(q["level"]), "Theme": S(THEMES[q["Theme"]][0])}
        if q["area"]:
            item["Area"] = S(q["area"])
            item["AreaName"] = S(area_names[q["area"]])
        if q["campaign"]:
            item["Campaign"] = S(q["campaign"])
        item["Verified"] = S("Verified")
        item["InGame"] = S("InGame")
        if kind in ("Objective", "Image"):
            answers = list(q["Answers"])
            right = answers.pop(0)
            # The right answer's place follows the id, so it is spread but stable.
            position = zlib.crc32(qid.encode()) % (len(answers) + 1)
            answers.insert(position, right)
            item["Question"] = S(q["Question"])
            if kind == "Image":
                item["ImageUri"] = S(q["ImageUri"])
            item["CorrectAnswer"] = N(position + 1)
            # A list keeps the order that CorrectAnswer points into; a string set would not.
            item["Answers"] = {"L": [S(a) for a in answers]}
        elif kind == "Boolean":
            item["Question"] = S(q["Question"])
            item["Answer"] = N(1 if q["Answer"] else 0)
            item["Explanation"] = S(q["Explanation"])
        elif kind == "Cards":
            item["Question"] = S(q["Question"])
            item["Cards"] = {"L": [{"M": {"ImageUri": S(uri), "IsCorrect": N(1 if ok else 0)}}
                                   for uri, ok in q["Cards"]]}
        else:
            item["Concepts"] = {"L": [{"M": {"Concept": S(c[0]), "Option1": S(c[1]), "Option2": S(c[2])}}
                                      for c in q["Concepts"]]}
        tables[kind].append(item)
    return tables


def ThemeScores(index, score):
    """A scored demo player's points spread over three themes, half, a third and the rest."""
    if not score:
        return {}
    guids = [guid for guid, _ in THEMES.values()]
    picks = [guids[(index + k * 3) % len(guids)] for k in range(3)]
    first, second = score // 2, score // 3
    return {picks[0]: N(first), picks[1]: N(second), picks[2]: N(score - first - second)}


def PlayerItems():
    items = []
    for index, player in enumerate(PLAYERS):
        base, name, registration, position, branch, gender, birth, admission, active, score = player
        cpf = CpfDigits(base)
        formatted = "%s.%s.%s-%s" % (cpf[0:3], cpf[3:6], cpf[6:9], cpf[9:11])
        item = {"Id": S(formatted), "Cpf": S(cpf), "Name": S(name), "CompanyNumber": S(COMPANY_NUMBER),
                "Position": S(position), "Branch": S(branch), "Admission": S(admission),
                "Registration": S(registration), "Level": N(1), "Score": N(score),
                "ScoreNormalized": N(score), "ScoreByTheme": {"M": ThemeScores(index, score)},
                "ScoreByLevel": {"M": {"0": N(score), "1": N(0), "2": N(0), "3": N(0)} if score else {}},
                "Rank": N(-1),
                "LastSeen": N(0), "Active": N(1 if active else 0), "Gender": S(gender),
                "Birth": S(birth)}
        items.append(item)
    return items


def Write(path, items):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for item in items:
            f.write(Line(item) + "\n")


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    tables_dir = os.path.join(content, "tables")
    os.makedirs(tables_dir, exist_ok=True)
    for kind, items in QuestionItems().items():
        Write(os.path.join(tables_dir, "NUV_Questions.%s.jsonl" % kind), items)
    Write(os.path.join(tables_dir, "NUV_Themes.jsonl"),
          [{"Id": S(guid), "Name": S(name)} for guid, name in THEMES.values()])
    Write(os.path.join(tables_dir, "NUV_Areas.jsonl"),
          [{"Id": S(aid), "Name": S(name), "Begin": N(0), "End": N(0)} for aid, name, _ in AREAS])
    Write(os.path.join(tables_dir, "NUV_Campaigns.jsonl"),
          [{"Id": S(cid), "Begin": N(begin), "End": N(end), "Name": S(name), "Image": S(image)}
           for cid, name, begin, end, image in CAMPAIGNS])
    Write(os.path.join(tables_dir, "NUV_Players.jsonl"), PlayerItems())
    print("wrote %d questions" % len(QUESTIONS))


if __name__ == "__main__":
    main()
