object F_process_in_products: TF_process_in_products
  Left = 130
  Top = 105
  BorderStyle = bsDialog
  Caption = '在制品列表'
  ClientHeight = 520
  ClientWidth = 940
  Color = clBtnFace
  OldCreateOrder = False
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 12
  object Label1: TLabel
    Left = 370
    Top = 10
    Width = 200
    Height = 19
    Caption = '外协在制品报表'
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = '宋体'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label2: TLabel
    Left = 8
    Top = 30
    Width = 120
    Height = 12
    AutoSize = False
    Caption = '共 0 条记录'
    Color = clSkyBlue
    ParentColor = False
  end
  object Label3: TLabel
    Left = 8
    Top = 490
    Width = 300
    Height = 12
    Caption = '★注：此处白色代表未到货，浅绿色代表部分到贷'
  end
  object DBGridWub1: TDBGridWub
    Left = 8
    Top = 46
    Width = 924
    Height = 436
    AutoFitColWidths = True
    DataSource = DataModule1.DataSource10
    FooterRowCount = 1
    Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
    SumList.Active = True
    TabOrder = 0
    UseMultiTitle = True
    OnDrawColumnCell = DBGridWub1DrawColumnCell
    OnMouseDown = DBGridWub1MouseDown
    Columns = <
        item
          Alignment = taCenter
          Title.Caption = '序'
          Width = 28
        end
        item
          FieldName = '零件图号'
          Width = 130
        end
        item
          FieldName = '零件名称'
          Footer.Alignment = taCenter
          Footer.Value = '统      计：'
          Footer.ValueType = fvtStaticText
          Width = 130
        end
        item
          Alignment = taCenter
          FieldName = '剩余累计'
          Footer.Alignment = taCenter
          Footer.Value = '合'
          Footer.ValueType = fvtStaticText
          Title.Caption = '数量'
          Width = 60
        end
        item
          Alignment = taCenter
          FieldName = '单位'
          Footer.Alignment = taCenter
          Footer.Value = '计'
          Footer.ValueType = fvtStaticText
          Width = 40
        end
        item
          FieldName = '计划单价'
          Footer.Alignment = taCenter
          Footer.Value = '（小写）'
          Footer.ValueType = fvtStaticText
          Width = 60
        end
        item
          FieldName = '计划总价'
          Footer.DisplayFormat = '#0.00'
          Footer.ValueType = fvtSum
          ReadOnly = True
          Width = 70
        end
        item
          FieldName = '加工单位'
          Footer.Value = '元'
          Footer.ValueType = fvtStaticText
          ReadOnly = True
          Width = 160
        end
        item
          FieldName = '加工内容'
          ReadOnly = True
          Width = 150
        end
        item
          Alignment = taCenter
          FieldName = '发货日期'
          ReadOnly = True
          Width = 65
        end
        item
          FieldName = '备注'
          ReadOnly = True
          Width = 60
        end>
  end
  object DBGrid1: TDBGrid
    Left = 8
    Top = 46
    Width = 300
    Height = 100
    DataSource = DataModule1.DataSource10
    TabOrder = 1
    Visible = False
  end
  object BitBtn1: TBitBtn
    Left = 700
    Top = 486
    Width = 72
    Height = 25
    Caption = '打印'
    TabOrder = 2
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 780
    Top = 486
    Width = 72
    Height = 25
    Caption = '导出数据'
    TabOrder = 3
    OnClick = BitBtn2Click
  end
  object BitBtn3: TBitBtn
    Left = 860
    Top = 486
    Width = 72
    Height = 25
    Caption = '退出'
    TabOrder = 4
    OnClick = BitBtn3Click
  end
  object qelDBDataset1: TqelDBDataset
    UserName = 'qelDBDataset1'
    DataSet = DataModule1.ADO_process_in_products
  end
  object qelReport1: TqelReport
  end
end
